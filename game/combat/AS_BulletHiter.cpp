#include "game/combat/AS_BulletHiter.h"

namespace cw {

// Designer fields: ParticleSticky (true), ParticleHit, ParticleFlow (none), ParticleLifeTime and
// ParticleParticleFlowLifeTime (5 s), Suffix (0, the head), Sounds (none).
void AS_BulletHiter::Register(TypeBuilder<AS_BulletHiter>& t) {
    t.Field("ParticleSticky", &AS_BulletHiter::ParticleSticky);
    t.Field("ParticleHit", &AS_BulletHiter::ParticleHit);
    t.Field("ParticleFlow", &AS_BulletHiter::ParticleFlow);
    t.Field("ParticleLifeTime", &AS_BulletHiter::ParticleLifeTime);
    t.Field("ParticleParticleFlowLifeTime", &AS_BulletHiter::ParticleParticleFlowLifeTime);
    t.Field("Suffix", &AS_BulletHiter::Suffix);
    t.Field("Sounds", &AS_BulletHiter::Sounds);
}
CW_REGISTER_TYPE(AS_BulletHiter)

// The impact effects and sound are built on this; see the combat work in progress.
void AS_BulletHiter::OnHit(const RaycastHitInfo&) {}

}  // namespace cw
