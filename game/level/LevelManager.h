// The settings of one level, on its level root: time limit, minimap, environment, spawn marker,
// wind and distance. It hides the scenery the level does not use and hands itself to the level
// controller, which opens the briefing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/RegistryFwd.h"
#include "game/level/Environment.h"

#include <vector>

namespace cw {

class LevelManager : public Component {
public:
    static void Register(TypeBuilder<LevelManager>& t);

    bool useTime = true;
    float seconds = 59.0f;
    float minutes = 0.0f;
    bool useMinimap = false;
    Environment levelEnvironment = Environment::Airport;
    // Entry i stands for the Environment value i.
    std::vector<Ref<SceneObject>> environments;
    Ref<SceneObject> playerInsPos;
    float windSpeed = 0.0f;  // km/h
    float distance = 0.0f;   // metres

    // Hides every environment but the level's own, which keeps its scene state.
    void OnCreated() override;
    // Shows the spawn marker and hands this level to GameStateManager.instance. The level
    // controller has run OnCreated by then (the whole scene has).
    void OnFirstFrame() override;
};

}  // namespace cw
