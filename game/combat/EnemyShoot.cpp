#include "game/combat/EnemyShoot.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace cw {

namespace {
constexpr float kFirstShot = 1.5f;
constexpr float kFlashLifeTime = 2.0f;
}  // namespace

// Designer fields: MuzzlePoint, ShootFX, SoundShoot, Audio, opponent (none), isPolice (false),
// damageToPolice (0.2).
void EnemyShoot::Register(TypeBuilder<EnemyShoot>& t) {
    t.Field("MuzzlePoint", &EnemyShoot::MuzzlePoint, FieldMode::Designer);
    t.Field("ShootFX", &EnemyShoot::ShootFX, FieldMode::Designer);
    t.Field("SoundShoot", &EnemyShoot::SoundShoot, FieldMode::Designer);
    t.Field("Audio", &EnemyShoot::Audio, FieldMode::Designer);
    t.Field("isPolice", &EnemyShoot::isPolice, FieldMode::Designer);
    t.Field("opponent", &EnemyShoot::opponent, FieldMode::Designer);
    t.Field("damageToPolice", &EnemyShoot::damageToPolice, FieldMode::Designer);
    t.Handler("Shoot", &EnemyShoot::Shoot);
}
CW_REGISTER_TYPE(EnemyShoot)

void EnemyShoot::OnFirstFrame() {
    if (!isPolice) return;
    // Drawn once: the thug keeps his own rhythm for the whole fight.
    CallRepeating("Shoot", kFirstShot, Random::Range(1.0f, 2.0f));
}

void EnemyShoot::Shoot() {
    if (ShootFX.IsValid()) {
        const glm::vec3 at = MuzzlePoint ? MuzzlePoint->GetTransform().GetPosition() : GetTransform().GetPosition();
        if (SceneObject* flash = Spawn(ShootFX, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) Destroy(flash, kFlashLifeTime);
        if (Slider* bar = opponent.Get()) bar->SetValue(bar->GetValue() - damageToPolice);
    }
    if (AudioSource* audio = Audio.Get(); audio && SoundShoot) audio->PlayOnce(SoundShoot);
    // The figure's own recoil, so the shooter can be picked out from afar.
    if (Animator* animator = GetSceneObject().GetComponent<Animator>()) animator->Trigger("Shoot");
}

}  // namespace cw
