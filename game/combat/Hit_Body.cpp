#include "game/combat/Hit_Body.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/AS_SoundOnHit.h"
#include "game/combat/WoundReaction.h"

namespace cw {

namespace {
constexpr float kHitSoundLifeTime = 3.0f;
}  // namespace

// Designer fields: damageToCharacter (20), damageManage (none: the nearest DamageManager above).
void Hit_Body::Register(TypeBuilder<Hit_Body>& t) {
    t.Base<AS_BulletHiter>();
    t.Field("damageToCharacter", &Hit_Body::damageToCharacter, FieldMode::Designer);
    t.Field("damageManage", &Hit_Body::damageManage, FieldMode::Designer);
}
CW_REGISTER_TYPE(Hit_Body)

void Hit_Body::OnFirstFrame() {
    if (!damageManage) damageManage = GetSceneObject().FindInParents<DamageManager>();
}

void Hit_Body::OnHit(const RayHitInfo& hit) {
    if (DamageManager* target = damageManage.Get()) {
        // The side of the wound, should this hit leave the person alive.
        if (auto* wound = target->GetSceneObject().GetComponent<WoundReaction>()) wound->Struck(Suffix);
        target->ApplyDamage(damageToCharacter, Suffix);
        // After the damage: a killing hit's death has already run when the flag is written.
        target->SetHeadshot(Suffix == 0);
    }

    SceneObject* sound = World::Current().CreateObject("SoundHit");
    sound->GetTransform().SetPosition(hit.point);
    sound->AddComponent<AudioSource>();
    sound->AddComponent<AS_SoundOnHit>()->Sounds = Sounds;
    Destroy(sound, kHitSoundLifeTime);

    AS_BulletHiter::OnHit(hit);
}

}  // namespace cw
