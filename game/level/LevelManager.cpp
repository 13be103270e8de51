/*
 * Applies one level's settings in two steps: creation switches off the scenery of other
 * environments, and the first frame activates the spawn marker and passes this component to the
 * game state controller. The enum value doubles as the list index, so the list must keep the order
 * of the enum.
 */
#include "game/level/LevelManager.h"

#include "engine/core/Registry.h"

#include "engine/core/Log.h"
#include "game/level/GameStateManager.h"

namespace cw {

// Designer fields: useTime (true), seconds (59), minutes (0), useMinimap (false),
// levelEnvironment (Airport), environments (empty), playerInsPos (none), windSpeed (0), distance (0).
void LevelManager::Register(TypeBuilder<LevelManager>& t) {
    t.Field("useTime", &LevelManager::useTime);
    t.Field("seconds", &LevelManager::seconds);
    t.Field("minutes", &LevelManager::minutes);
    t.Field("useMinimap", &LevelManager::useMinimap);
    t.Field("levelEnvironment", &LevelManager::levelEnvironment);
    t.Field("environments", &LevelManager::environments);
    t.Field("playerInsPos", &LevelManager::playerInsPos);
    t.Field("windSpeed", &LevelManager::windSpeed);
    t.Field("distance", &LevelManager::distance);
}
CW_REGISTER_TYPE(LevelManager)

void LevelManager::OnCreated() {
    // With a value outside the enum, `keep` could match no entry and the loop would hide every
    // environment.
    if (!EnumNameOf(levelEnvironment)) return;  // one of the ten, or nothing is hidden
    const auto keep = static_cast<std::size_t>(levelEnvironment);
    for (std::size_t i = 0; i < environments.size(); ++i)
        if (i != keep && environments[i]) environments[i]->SetActive(false);
}

void LevelManager::OnFirstFrame() {
    // Done before the handover, so the marker is already active when the controller receives the
    // level.
    if (playerInsPos) playerInsPos->SetActive(true);
    if (GameStateManager* controller = GameStateManager::instance.Get()) {
        controller->SetCurrentLevelObjective(this);
    } else {
        Warn("the scene has no GameStateManager, no briefing opens");
    }
}

}  // namespace cw
