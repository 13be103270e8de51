#include "engine/physics/CylinderCollider.h"

namespace cw {

// Designer fields: radius (0.5), height (2), direction (1 = Y; 0 = X, 2 = Z), and those of
// Collider. The defaults match the cylinder mesh: 1 m across and 2 m tall.
void CylinderCollider::Register(TypeBuilder<CylinderCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &CylinderCollider::radius, FieldMode::Designer);
    t.Field("height", &CylinderCollider::height, FieldMode::Designer);
    t.Field("direction", &CylinderCollider::direction, FieldMode::Designer);
}
CW_REGISTER_TYPE(CylinderCollider)

Collider::ShapeParams CylinderCollider::GetShapeParams() const {
    // Any other value is read as Y, the usual upright cylinder.
    const Axis axis = direction == 0 ? Axis::X : direction == 2 ? Axis::Z : Axis::Y;
    return {ColliderShape::Cylinder, glm::vec3(radius, height, 0.0f), axis};
}

}  // namespace cw
