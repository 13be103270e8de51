// One shot of a rifle: the ray stops at the first solid thing it meets; a struck hit zone takes
// the hit, struck scenery keeps the bullet's mark, and the run's record counts the shot, whether
// it struck a person, the head, and whether it killed a thug.
#pragma once

#include "engine/core/Ray.h"

namespace cw {

void FireShotRay(const Ray& ray);

}  // namespace cw
