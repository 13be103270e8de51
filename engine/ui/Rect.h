// An axis-aligned rectangle in screen pixels (origin bottom-left, y up), as the UI lays it out.
#pragma once

#include <glm/glm.hpp>

namespace cw {

struct Rect {
    glm::vec2 min{0.0f};   // bottom-left corner
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Edges count as inside on the low side only, so two abutting rectangles never both claim a point.
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

}  // namespace cw
