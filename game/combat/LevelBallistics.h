// What the "Marksman" ballistics take from the level being played: the chosen gun's muzzle speed
// and the level's wind as moving air. The level announces its wind in km/h; it blows across the
// heading of the level's spawn marker, a positive wind towards the shooter's right.
#pragma once

#include <glm/glm.hpp>

namespace cw {

struct GunEntry;

// The row of the gun chosen on the gear screen, from the level's gun table; null without one.
const GunEntry* SelectedGunEntry();
// Its muzzle speed in m/s (the table's default without a table).
float SelectedMuzzleSpeed();
// The level's announced wind in km/h (0 outside a level).
float LevelWindSpeed();
// The direction a positive wind blows (level, unit length): the spawn marker's right.
glm::vec3 LevelWindDirection();
// The air's velocity in m/s.
glm::vec3 LevelWind();

}  // namespace cw
