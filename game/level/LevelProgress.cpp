/*
 * Keeps the lists of living thugs and citizens and turns deaths into the level's outcome. People
 * add themselves at their start and report their death here; a thug's death shrinks the list, sets
 * off the others' reactions and, once the list is empty, asks GameStateManager for completion,
 * while a citizen's death asks it for failure. Both outcomes go out as a delay in seconds, and the
 * waiting is left to the controller.
 */
#include "game/level/LevelProgress.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/level/DamageManager.h"
#include "game/level/PersonPath.h"
#include "game/level/GameStateManager.h"
#include "game/level/RunWitness.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>

namespace cw {

namespace {
constexpr float kCompletionDelay = 4.0f;
constexpr float kFailureDelay = 3.2f;

// People who are gone, or whose path has no points, come back from PersonPath as null and are
// passed over.
void StartPaths(const std::vector<Ref<SceneObject>>& people) {
    // A copy: starting a path runs no game code today, but the lists must never change under a walk.
    const std::vector<Ref<SceneObject>> walk = people;
    for (const Ref<SceneObject>& person : walk)
        if (PathFollower* path = PersonPath(person.Get())) path->StartFollowing();
}
}  // namespace

// Designer fields: hasAction (false), haveToRun (false). Run time: canComplete (true), runCheck
// (false), currentEnemies and currentCivilians (empty).
void LevelProgress::Register(TypeBuilder<LevelProgress>& t) {
    t.StaticField("instance", &LevelProgress::instance, FieldMode::RunTime);
    t.Field("hasAction", &LevelProgress::hasAction, FieldMode::Designer);
    t.Field("haveToRun", &LevelProgress::haveToRun, FieldMode::Designer);
    t.Field("canComplete", &LevelProgress::canComplete, FieldMode::RunTime);
    t.Field("runCheck", &LevelProgress::runCheck, FieldMode::RunTime);
    t.Field("currentEnemies", &LevelProgress::currentEnemies, FieldMode::RunTime);
    t.Field("currentCivilians", &LevelProgress::currentCivilians, FieldMode::RunTime);
    t.Handler("AddEnemyToList", &LevelProgress::AddEnemyToList);
    t.Handler("AddCivilianToList", &LevelProgress::AddCivilianToList);
    t.Handler("EnemyDead", &LevelProgress::EnemyDead);
    t.Handler("CivilianDead", &LevelProgress::CivilianDead);
    t.Handler("Completed", &LevelProgress::Completed);
    t.Handler("Failed", &LevelProgress::Failed);
    t.Handler("StartLevel", &LevelProgress::StartLevel);
}
CW_REGISTER_TYPE(LevelProgress)

void LevelProgress::OnCreated() { instance = this; }

void LevelProgress::OnFirstFrame() {
    // A value given to either flag before the first frame is overwritten here, so a level
    // behaviour that blocks completion has to clear canComplete after this has run.
    canComplete = true;
    runCheck = false;
}

// =============================================================================================
// Registration and deaths
// =============================================================================================

void LevelProgress::AddEnemyToList(DamageManager* e) {
    // The scene object is kept, not the DamageManager, because EnemyDead looks the thug up by
    // object. Each thug must be added once: a death removes a single entry, and one left over
    // would keep the list from emptying.
    if (e) currentEnemies.emplace_back(&e->GetSceneObject());
}

void LevelProgress::AddCivilianToList(DamageManager* e) {
    if (e) currentCivilians.emplace_back(&e->GetSceneObject());
}

void LevelProgress::EnemyDead(SceneObject* g) {
    PlayerPrefsManager::SetTotalEnemyKilled(1);
    // The dead thug leaves the list before the reactions below, so with three thugs and one death
    // just the two others are triggered or sent running.
    const auto found = std::find_if(currentEnemies.begin(), currentEnemies.end(),
                                    [g](const Ref<SceneObject>& e) { return e.Get() == g; });
    if (found != currentEnemies.end()) currentEnemies.erase(found);
    if (hasAction) StartAction();
    if (haveToRun) RunRemaining();
    // The kill cam hears of the last thug from the shot that killed him (ShotRay).
    if (currentEnemies.empty()) Completed();
}

void LevelProgress::CivilianDead(SceneObject* g) {
    // The debrief's reason, when this failure is the one that stands.
    if (RunWitness* witness = RunWitness::Current()) witness->WitnessCitizenDeath(g);
    // Unlike Completed, this does not look at canComplete, so a level that blocks completion can
    // still be failed.
    Failed();
}

// =============================================================================================
// Outcomes
// =============================================================================================

void LevelProgress::Completed() {
    // A blocked completion is dropped, not remembered: setting canComplete again does not complete
    // the level until Completed is called once more.
    if (!canComplete) return;
    if (GameStateManager* controller = GameStateManager::instance.Get()) controller->LevelCompleted(kCompletionDelay);
    else Log::Warning("LevelProgress: the last thug died, but there is no level controller to complete the level");
}

void LevelProgress::Failed() {
    if (GameStateManager* controller = GameStateManager::instance.Get()) controller->LevelFailed(kFailureDelay);
    else Log::Warning("LevelProgress: a citizen died, but there is no level controller to fail the level");
}

// =============================================================================================
// The others' reactions
// =============================================================================================

void LevelProgress::StartLevel() {
    // This holds back the citizens' paths as well as the thugs'.
    if (haveToRun) return;
    StartPaths(currentEnemies);
    StartPaths(currentCivilians);
}

// Runs again on each thug's death, so the survivors can get the trigger several times; there is no
// latch like runCheck.
void LevelProgress::StartAction() {
    const std::vector<Ref<SceneObject>> walk = currentEnemies;
    for (const Ref<SceneObject>& enemy : walk)
        if (SceneObject* o = enemy.Get())
            if (Animator* animator = o->GetComponent<Animator>()) animator->Trigger("Action");
}

void LevelProgress::RunRemaining() {
    // Just the first death sends the others off. Without this check each later death would call
    // StartFollowing again on thugs already on their way.
    if (runCheck) return;
    StartPaths(currentEnemies);
    runCheck = true;
}

}  // namespace cw
