/*
 * Answers a bullet's strike with up to two spawned effects: one at the hit point, turned to face
 * out of the surface, and one at the component's own position. The two templates are optional and
 * independent of each other. Each effect gets its lifetime as soon as it is spawned, so no
 * reference to it is kept.
 */
#include "game/combat/AS_BulletHiter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ImpactEffect.h"

#include <cmath>

namespace cw {

// Designer fields: ParticleSticky (true), ParticleHit, ParticleFlow (none), ParticleLifeTime and
// ParticleParticleFlowLifeTime (5 s), Suffix (0, the head), Sounds (none).
void AS_BulletHiter::Register(TypeBuilder<AS_BulletHiter>& t) {
    t.Field("ParticleSticky", &AS_BulletHiter::ParticleSticky, FieldMode::Designer);
    t.Field("ParticleHit", &AS_BulletHiter::ParticleHit, FieldMode::Designer);
    t.Field("ParticleFlow", &AS_BulletHiter::ParticleFlow, FieldMode::Designer);
    t.Field("ParticleLifeTime", &AS_BulletHiter::ParticleLifeTime, FieldMode::Designer);
    t.Field("ParticleParticleFlowLifeTime", &AS_BulletHiter::ParticleParticleFlowLifeTime, FieldMode::Designer);
    t.Field("Suffix", &AS_BulletHiter::Suffix, FieldMode::Designer);
    t.Field("Sounds", &AS_BulletHiter::Sounds, FieldMode::Designer);
}
CW_REGISTER_TYPE(AS_BulletHiter)

void AS_BulletHiter::OnHit(const RayHitInfo& hit) {
    // Start rotation for both effects, identity when the record has no transform. The hit effect
    // keeps it when the normal is too short to normalise.
    const glm::quat struck = hit.transform ? hit.transform->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (ParticleHit.IsValid()) {
        if (SceneObject* fx = Spawn(ParticleHit, hit.point, struck)) {
            // Its forward axis out of the surface: the burst leaves the way the bullet came from.
            const float length = glm::length(hit.normal);
            if (length > 1e-4f) {
                const glm::vec3 n = hit.normal / length;
                Transform& t = fx->GetTransform();
                // LookAt needs an up vector that is not parallel to the view direction: on a floor
                // n is (0, 1, 0), so z serves as up once |n.y| reaches 0.99.
                t.LookAt(hit.point + n, std::abs(n.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
                for (ImpactEffect* effect : fx->FindAllInChildren<ImpactEffect>(true)) effect->normal = n;
            }
            if (ParticleSticky) {
                // As a child of the zone's object the effect moves along with the target.
                fx->Reparent(&GetSceneObject(), true);
                fx->SetName("FX");
            }
            Destroy(fx, ParticleLifeTime);
        }
    }
    if (ParticleFlow.IsValid()) {
        if (SceneObject* flow = Spawn(ParticleFlow, GetTransform().GetPosition(), struck))
            Destroy(flow, ParticleParticleFlowLifeTime);
    }
}

}  // namespace cw
