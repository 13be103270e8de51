// The progress tracker of the level being played: the living thugs and the citizens, the level's
// completion when the last thug dies and its failure when a citizen dies, the others' reactions.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class DamageManager;

class LevelProgress : public Component {
public:
    static void Register(TypeBuilder<LevelProgress>& t);

    // The tracker of the level being played: the one created last.
    static inline WorldSlot<Ref<LevelProgress>> instance;

    std::vector<Ref<SceneObject>> currentEnemies;    // run time: the thugs still alive
    std::vector<Ref<SceneObject>> currentCivilians;  // run time: only grows
    bool canComplete = true;                         // run time; level behaviours clear it
    // Every thug's death sets "Action" on each remaining thug's animator.
    bool hasAction = false;
    // The thugs keep still until the first one dies; then the others run along their paths.
    bool haveToRun = false;
    bool runCheck = false;  // run time: the others have been sent running

    // Called by the people as they start.
    void AddEnemyToList(DamageManager* e);
    void AddCivilianToList(DamageManager* e);
    // Called by the people as they die.
    void EnemyDead(SceneObject* g);
    void CivilianDead(SceneObject* g);
    // The level controller's completion in 4 s, unless completion is blocked.
    void Completed();
    // The level controller's failure in 3.2 s.
    void Failed();
    // Starts the paths of everyone who has one, unless the level keeps its thugs still.
    void StartLevel();

    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void StartAction();
    void RunRemaining();
};

}  // namespace cw
