// What a ray, line or shape cast reports about the collider it hit first.
#pragma once

#include "engine/physics/ColliderId.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace cw {

struct RayHit {
    glm::vec3 point{0.0f};   // on the hit collider's surface, in world space
    glm::vec3 normal{0.0f};  // unit surface normal there, facing the caster
    float distance = 0.0f;   // along the cast direction, from the origin (for shape casts: how far the shape moved)
    ColliderId collider;
    std::uint64_t userData = 0;
};

}  // namespace cw
