#include "game/combat/Hit_Body.h"

namespace cw {

// Designer fields: damageToCharacter (20), damageManage (none: the nearest DamageManager above).
void Hit_Body::Register(TypeBuilder<Hit_Body>& t) {
    t.Base<AS_BulletHiter>();
    t.Field("damageToCharacter", &Hit_Body::damageToCharacter);
    t.Field("damageManage", &Hit_Body::damageManage);
}
CW_REGISTER_TYPE(Hit_Body)

void Hit_Body::OnHit(const RaycastHitInfo& hit) {
    AS_BulletHiter::OnHit(hit);
    if (damageManage) damageManage->ApplyDamage(damageToCharacter, Suffix);
}

}  // namespace cw
