// One shot of a rifle: the ray's struck hit zone takes the hit, and the run's record counts the
// shot, whether it struck a person, the head, and whether it killed a thug.
#pragma once

#include "engine/core/Ray.h"
#include "engine/physics/RayHitInfo.h"
#include "game/combat/BulletFlight.h"

namespace cw {

void FireShotRay(const Ray& ray);

// What a shot that struck `hit` does, the zone's hit and the record's count, as a ray resolved at
// once or a bullet meeting it in flight; `ray` is the line it arrived along. Without a struck
// zone it counts as a miss.
// The kill cam follows `flight` (a flying bullet's, from the muzzle to the hit); an empty one is
// the straight line from the ray's origin to the hit.
void ResolveShotHit(const Ray& ray, const RayHitInfo& hit, const BulletFlight& flight = {});
// A shot that struck nothing at all: the record counts a miss.
void ResolveShotMiss();

}  // namespace cw
