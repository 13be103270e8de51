// A sphere-shaped collider: heads, balls, round props.
#pragma once

#include "engine/physics/Collider.h"

namespace cw {

class SphereCollider : public Collider {
public:
    static void Register(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;  // in the object's own space; the largest axis of its scale stretches it

    ShapeParams GetShapeParams() const override;
};

}  // namespace cw
