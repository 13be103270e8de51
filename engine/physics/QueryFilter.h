// Which colliders a physics query may report: layers, triggers, and one collider to skip
// (a caster's own, so a character or a gun muzzle inside its own collider does not hit itself).
#pragma once

#include "engine/physics/ColliderId.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>

namespace cw {

enum class TriggerInteraction { Collide, Ignore };

struct QueryFilter {
    // Implicit from a mask on purpose: Raycast(origin, dir, dist, LayerMask::GetMask("Water")) reads well.
    QueryFilter(std::uint32_t mask = LayerMask::kDefaultRaycastLayers,
                TriggerInteraction triggerInteraction = TriggerInteraction::Collide, ColliderId ignoreCollider = {})
        : layerMask(mask), triggers(triggerInteraction), ignore(ignoreCollider) {}

    std::uint32_t layerMask;
    TriggerInteraction triggers;
    ColliderId ignore;
};

}  // namespace cw
