// A spinning wheel: a fixed turn per frame about the object's own axes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <glm/vec3.hpp>

namespace cw {

class TyreRotation : public Component {
public:
    static void Register(TypeBuilder<TyreRotation>& t);

    float speed = 0.0f;           // degrees per frame along `side`
    glm::vec3 side{1.0f, 0.0f, 0.0f};  // weights of the local x, y and z axes

    void OnFrame() override;
};

}  // namespace cw
