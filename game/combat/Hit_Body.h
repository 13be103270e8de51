// A hit zone on one collider of a person: its fixed damage to the person, the hit sound, then the
// impact.
#pragma once

#include "game/combat/AS_BulletHiter.h"
#include "game/level/DamageManager.h"

namespace cw {

class Hit_Body : public AS_BulletHiter {
public:
    static void Register(TypeBuilder<Hit_Body>& t);

    int damageToCharacter = 20;
    Ref<DamageManager> damageManage;  // the zone's person; found among the parents when not set

    void OnHit(const RayHitInfo& hit) override;

    void OnFirstFrame() override;
};

}  // namespace cw
