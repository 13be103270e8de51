// Which colliders a physics query may report: layers, triggers, and one collider to skip
// (a caster's own, so a character or a gun muzzle inside its own collider does not hit itself).
#pragma once

#include "engine/physics/ColliderId.h"
#include "engine/physics/Layers.h"

#include <cstdint>

namespace cw {

enum class TriggerInteraction { Collide, Ignore };

struct QueryFilter {
    // Implicit from a mask on purpose: CastRay(origin, dir, dist, Layers::Mask("Water")) reads well.
    QueryFilter(std::uint32_t mask = Layers::kDefaultRaycastLayers,
                TriggerInteraction triggerInteraction = TriggerInteraction::Collide, ColliderId ignoreCollider = {})
        : layerMask(mask), triggers(triggerInteraction), ignore(ignoreCollider) {}

    std::uint32_t layerMask;
    TriggerInteraction triggers;
    ColliderId ignore;
};

}  // namespace cw
