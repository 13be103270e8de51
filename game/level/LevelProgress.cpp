#include "game/level/LevelProgress.h"

#include "game/combat/DamageManager.h"

namespace cw {

// Designer fields: hasAction (false), haveToRun (false).
void LevelProgress::Register(TypeBuilder<LevelProgress>& t) {
    t.Field("hasAction", &LevelProgress::hasAction);
    t.Field("haveToRun", &LevelProgress::haveToRun);
    t.Field("canComplete", &LevelProgress::canComplete);
    t.Field("runCheck", &LevelProgress::runCheck);
    t.Handler("Completed", &LevelProgress::Completed);
    t.Handler("Failed", &LevelProgress::Failed);
    t.Handler("StartLevel", &LevelProgress::StartLevel);
}
CW_REGISTER_TYPE(LevelProgress)

void LevelProgress::OnCreated() { instance = this; }
void LevelProgress::OnFirstFrame() {
    canComplete = true;
    runCheck = false;
}

// The bookkeeping and the reports to the level controller are built on these.
void LevelProgress::AddEnemyToList(DamageManager* e) {
    if (e) currentEnemies.emplace_back(&e->GetSceneObject());
}
void LevelProgress::AddCivilianToList(DamageManager* e) {
    if (e) currentCivilians.emplace_back(&e->GetSceneObject());
}
void LevelProgress::EnemyDead(SceneObject*) {}
void LevelProgress::CivilianDead(SceneObject*) {}
void LevelProgress::Completed() {}
void LevelProgress::Failed() {}
void LevelProgress::StartLevel() {}

}  // namespace cw
