// The progress tracker of the level being played: the living thugs and the citizens, the level's
// completion when the last thug dies and its failure when a citizen dies, the others' reactions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class DamageManager;

class LevelProgress : public Component {
public:
    static void Register(TypeBuilder<LevelProgress>& t);

    static inline Ref<LevelProgress> instance;

    std::vector<Ref<SceneObject>> currentEnemies;    // run time
    std::vector<Ref<SceneObject>> currentCivilians;  // run time
    bool canComplete = true;                         // run time
    bool hasAction = false;
    bool haveToRun = false;
    bool runCheck = false;  // run time

    void AddEnemyToList(DamageManager* e);
    void AddCivilianToList(DamageManager* e);
    void EnemyDead(SceneObject* g);
    void CivilianDead(SceneObject* g);
    void Completed();
    void Failed();
    void StartLevel();

    void OnCreated() override;
    void OnFirstFrame() override;
};

}  // namespace cw
