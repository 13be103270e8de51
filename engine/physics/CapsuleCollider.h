// A capsule-shaped collider (a cylinder with round caps): bodies and limbs of characters.
#pragma once

#include "engine/physics/Collider.h"

namespace cw {

class CapsuleCollider : public Collider {
public:
    static void Register(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;
    float height = 2.0f;  // whole length, caps included; below 2 x radius it is a sphere
    int direction = 1;    // the axis it lies along in the object's own space: 0 = X, 1 = Y, 2 = Z

    ShapeParams GetShapeParams() const override;
};

}  // namespace cw
