/*
 * Keeps one person's health and carries out the death. On its first frame the person joins the
 * level's enemy or civilian list; ApplyDamage then lowers the health and hands over to Dead once
 * none is left. Dead reports to the same tracker, puts a body in the person's place and removes
 * the person. The tracker and the level controller may be absent, so each use checks for them
 * first.
 */
#include "game/level/DamageManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/anim/PathFollower.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelProgress.h"

namespace cw {

namespace {
constexpr float kRemoveAfterDeath = 1.0f;
}  // namespace

// Designer fields: type (Thug), hp (100), deadbody (none), DeadBodyLifeTime (60 s), description
// (empty); run time: isDead and isHeadShot (false).
void DamageManager::Register(TypeBuilder<DamageManager>& t) {
    t.Field("type", &DamageManager::type, FieldMode::Designer);
    t.Field("hp", &DamageManager::hp, FieldMode::Designer);
    t.Field("isDead", &DamageManager::isDead, FieldMode::RunTime);
    t.Field("isHeadShot", &DamageManager::isHeadShot, FieldMode::RunTime);
    t.Field("deadbody", &DamageManager::deadbody, FieldMode::Designer);
    t.Field("DeadBodyLifeTime", &DamageManager::DeadBodyLifeTime, FieldMode::Designer);
    t.Field("description", &DamageManager::description, FieldMode::Designer);
    t.Handler("ApplyDamage", &DamageManager::ApplyDamage);
    t.Handler("Dead", &DamageManager::Dead);
    t.Handler("SetHeadshot", &DamageManager::SetHeadshot);
    t.Handler("AfterDead", &DamageManager::AfterDead);
    t.Handler("OnLevelFail", &DamageManager::OnLevelFail);
}
CW_REGISTER_TYPE(DamageManager)

void DamageManager::OnFirstFrame() {
    LevelProgress* progress = LevelProgress::instance.Get();
    if (!progress) {
        Log::Warning("DamageManager on '" + GetSceneObject().GetPath() + "': no level progress tracker to register with");
        return;
    }
    if (IsThug()) progress->AddEnemyToList(this);
    else progress->AddCivilianToList(this);
}

// With hp 100, a hit of 60 leaves 40 and returns false; a second leaves -20, calls Dead and
// returns true. Once hp is 0 or less nothing more is subtracted, but Dead runs again.
bool DamageManager::ApplyDamage(int damage, int suffix) {
    if (hp > 0) {
        hp -= damage;
        if (hp > 0) return false;
    }
    Dead(suffix);
    return true;
}

void DamageManager::Dead(int) {
    SceneObject& self = GetSceneObject();
    if (LevelProgress* progress = LevelProgress::instance.Get()) {
        if (IsThug()) progress->EnemyDead(&self);
        else progress->CivilianDead(&self);
    }
    if (!deadbody.empty()) {
        // The emptiness check above guarantees there is an entry to draw.
        const Prefab& chosen = deadbody[std::size_t(Random::Range(0, int(deadbody.size())))];
        const Transform& t = self.GetTransform();
        if (SceneObject* body = Spawn(chosen, t.GetPosition(), t.GetRotation())) {
            // Remembered before the handlers run, so GetDeadBody can already find the body from
            // inside them.
            deadBodyShown = body;
            TellBodyWhoFell(*body);
            Destroy(body, DeadBodyLifeTime);
        }
    }
    Destroy(&self, kRemoveAfterDeath);
    // Hidden now, so its zones stop catching shots in this very frame.
    self.SetShown(false);
    // The person exists for another second after death, so the walk has to be stopped explicitly.
    if (auto* path = self.GetComponent<PathFollower>()) path->StopFollowing();
    // Set last: the progress report and the body's handlers run before this call raises the flag.
    isDead = true;
}

// The body's own components may take the person's looks and pose (combat's dresser, which this
// folder cannot name): each handler "TakeLooksOf" on the body is called with the person.
void DamageManager::TellBodyWhoFell(SceneObject& body) {
    HandlerArg person;
    person.kind = ArgKind::Object;
    person.object = &GetSceneObject();
    // Runs before Dead hides the person, so handlers meet the person as the fall found them;
    // components without the handler are passed over.
    for (const std::shared_ptr<Component>& c : body.GetAllComponents())
        if (const HandlerInfo* h = c->GetType().FindHandler("TakeLooksOf", ArgKind::Object)) h->call(*c, person);
}

void DamageManager::SetHeadshot(bool value) { isHeadShot = value; }

// Raises the flag only: no report, no body, no removal.
void DamageManager::AfterDead() { isDead = true; }

void DamageManager::OnLevelFail(int time) {
    if (GameStateManager* controller = GameStateManager::instance.Get()) controller->LevelFailed(float(time));
    else Log::Warning("DamageManager on '" + GetSceneObject().GetPath() + "': OnLevelFail with no level controller");
}

}  // namespace cw
