// An upright-cylinder collider (flat ends, round side): posts, towers, drums, tanks, wheels.
#pragma once

#include "engine/physics/Collider.h"

namespace cw {

class CylinderCollider : public Collider {
public:
    static void Register(TypeBuilder<CylinderCollider>& t);

    float radius = 0.5f;
    float height = 2.0f;  // end to end
    int direction = 1;    // the axis it stands along in the object's own space: 0 = X, 1 = Y, 2 = Z

    ShapeParams GetShapeParams() const override;
};

}  // namespace cw
