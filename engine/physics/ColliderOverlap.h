// One collider that an overlap query's shape intersects, with the way out of it.
#pragma once

#include "engine/physics/ColliderId.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace cw {

struct ColliderOverlap {
    ColliderId collider;
    std::uint64_t userData = 0;
    glm::vec3 pushOut{0.0f};  // unit direction that moves the query shape out of the collider
    float depth = 0.0f;       // how far along pushOut; 0 when the shapes only touch
};

}  // namespace cw
