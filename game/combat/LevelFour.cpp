#include "game/combat/LevelFour.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/level/LevelProgress.h"
#include "game/level/HarmScope.h"

namespace cw {

namespace {
constexpr float kThrowDelay = 0.5f;
constexpr int kThrowDamage = 100;
constexpr int kThrowZone = 1;  // a body zone, not the head

void SetThrow(const Ref<DamageManager>& thrower) {
    if (DamageManager* d = thrower.Get())
        if (Animator* animator = d->GetSceneObject().GetComponent<Animator>()) animator->Trigger("Throw");
}
}  // namespace

// Designer fields: thug, thug2, citizen (none); run time: check (false).
void LevelFour::Register(TypeBuilder<LevelFour>& t) {
    t.Field("thug", &LevelFour::thug, FieldMode::Designer);
    t.Field("thug2", &LevelFour::thug2, FieldMode::Designer);
    t.Field("citizen", &LevelFour::citizen, FieldMode::Designer);
    t.Field("check", &LevelFour::check, FieldMode::RunTime);
    t.Handler("Push", &LevelFour::Push);
}
CW_REGISTER_TYPE(LevelFour)

void LevelFour::OnFirstFrame() { check = false; }

void LevelFour::Push() {
    if (check) return;
    check = true;
    if (LevelProgress* progress = LevelProgress::instance.Get()) progress->canComplete = false;
    SetThrow(thug);
    SetThrow(thug2);
    // The fall belongs to the hostage: a thrower shot in mid-throw has already let go of him.
    if (DamageManager* hostage = citizen.Get()) hostage->StartRoutine(Throw(citizen));
}

Coroutine LevelFour::Throw(Ref<DamageManager> hostage) {
    co_await WaitGameSeconds{kThrowDelay};
    const HarmScope harm({Harm::Kind::Throw});
    if (DamageManager* h = hostage.Get()) h->ApplyDamage(kThrowDamage, kThrowZone);
}

}  // namespace cw
