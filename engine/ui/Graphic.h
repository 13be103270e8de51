// What Text and Image share: something drawn in a rectangle, tinted by a colour, that may catch
// the pointer (a raycast target). Not a component of its own in scene files.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace cw {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether the pointer stops at this graphic; clicks then go to the widget at or above it.
    bool catchesPointer = true;

protected:
    Graphic() = default;
};

}  // namespace cw
