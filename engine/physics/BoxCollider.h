// A box-shaped collider: walls, floors, crates, the level's blocks.
#pragma once

#include "engine/physics/Collider.h"

namespace cw {

class BoxCollider : public Collider {
public:
    static void Register(TypeBuilder<BoxCollider>& t);

    glm::vec3 size{1.0f};  // whole edge lengths in the object's own space

    ShapeParams GetShapeParams() const override;
};

}  // namespace cw
