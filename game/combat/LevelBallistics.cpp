/*
 * Answers each query afresh from the current GameStateManager, keeping nothing between calls, and
 * gives a fallback when the level or its data is absent. LevelWind combines the speed and
 * direction queries into one velocity.
 */
#include "game/combat/LevelBallistics.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/combat/BulletPath.h"
#include "game/level/GameData.h"
#include "game/level/GameStateManager.h"
#include "game/level/GunTable.h"
#include "game/profile/PlayerPrefsManager.h"

#include <cmath>

namespace cw {

const GunEntry* SelectedGunEntry() {
    const GameStateManager* level = GameStateManager::instance.Get();
    if (!level || !level->gameData || !level->gameData->guns) return nullptr;
    return level->gameData->guns->Find(PlayerPrefsManager::GetCurrentlySelectedGun());
}

float SelectedMuzzleSpeed() {
    const GunEntry* gun = SelectedGunEntry();
    return gun ? gun->muzzleSpeed : GunEntry::kDefaultMuzzleSpeed;
}

float LevelWindSpeed() {
    const GameStateManager* level = GameStateManager::instance.Get();
    return level ? level->windSpeed : 0.0f;
}

glm::vec3 LevelWindDirection() {
    const GameStateManager* level = GameStateManager::instance.Get();
    if (level && level->playerInsPoint) {
        glm::vec3 right = level->playerInsPoint->GetTransform().Right();
        // Flattened so that a tilted marker still gives level wind; a nearly vertical right vector
        // leaves nothing to normalize and falls through to +x.
        right.y = 0.0f;
        if (glm::length(right) > 1e-4f) return glm::normalize(right);
    }
    return glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 LevelWind() {
    const float speed = LevelWindSpeed();
    if (!std::isfinite(speed) || speed == 0.0f) return glm::vec3(0.0f);
    // The sign carries the side: -18 km/h becomes 5 m/s towards the marker's left.
    return LevelWindDirection() * (speed * kKilometresPerHour);
}

}  // namespace cw
