/*
 * Sets up one level in two steps: at creation it hides the environments the level does not use,
 * and on the first frame it shows the spawn marker and hands itself to the scene's controller,
 * which opens the briefing. The time, wind and distance settings are not acted on here.
 */
#include "game/level/LevelManager.h"

#include "engine/core/Registry.h"

#include "engine/core/Log.h"
#include "game/level/GameStateManager.h"

namespace cw {

// Designer fields: useTime (true), seconds (59), minutes (0), useMinimap (false),
// levelEnvironment (Airport), environments (empty), playerInsPos (none), windSpeed (0), distance (0).
void LevelManager::Register(TypeBuilder<LevelManager>& t) {
    t.Field("useTime", &LevelManager::useTime, FieldMode::Designer);
    t.Field("seconds", &LevelManager::seconds, FieldMode::Designer);
    t.Field("minutes", &LevelManager::minutes, FieldMode::Designer);
    t.Field("useMinimap", &LevelManager::useMinimap, FieldMode::Designer);
    t.Field("levelEnvironment", &LevelManager::levelEnvironment, FieldMode::Designer);
    t.Field("environments", &LevelManager::environments, FieldMode::Designer);
    t.Field("playerInsPos", &LevelManager::playerInsPos, FieldMode::Designer);
    t.Field("windSpeed", &LevelManager::windSpeed, FieldMode::Designer);
    t.Field("distance", &LevelManager::distance, FieldMode::Designer);
}
CW_REGISTER_TYPE(LevelManager)

void LevelManager::OnCreated() {
    if (!EnumNameOf(levelEnvironment)) return;  // one of the ten, or nothing is hidden
    // The enum value doubles as the index, so the list must follow the enum's order: value 2 keeps
    // entry 2 and hides the other set entries. A value past the end of a short list hides them
    // all.
    const auto keep = static_cast<std::size_t>(levelEnvironment);
    for (std::size_t i = 0; i < environments.size(); ++i)
        if (i != keep && environments[i]) environments[i]->SetShown(false);
}

void LevelManager::OnFirstFrame() {
    if (playerInsPos) playerInsPos->SetShown(true);
    // The controller claims `instance` in its own OnCreated, so the lookup waits for the first
    // frame.
    if (GameStateManager* controller = GameStateManager::instance.Get()) {
        controller->SetCurrentLevelObjective(this);
    } else {
        Warn("the scene has no GameStateManager, no briefing opens");
    }
}

}  // namespace cw
