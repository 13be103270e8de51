// A half-line from a point along a unit direction: what a camera casts through the screen.
#pragma once

#include <glm/vec3.hpp>

namespace cw {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace cw
