#include "engine/physics/CapsuleCollider.h"

namespace cw {

// Designer fields: radius (0.5), height (2), direction (1 = Y; 0 = X, 2 = Z), and those of Collider.
void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &CapsuleCollider::radius, FieldMode::Designer);
    t.Field("height", &CapsuleCollider::height, FieldMode::Designer);
    t.Field("direction", &CapsuleCollider::direction, FieldMode::Designer);
}
CW_REGISTER_TYPE(CapsuleCollider)

Collider::ShapeParams CapsuleCollider::GetShapeParams() const {
    // Any other value is read as Y, the usual upright capsule.
    const Axis axis = direction == 0 ? Axis::X : direction == 2 ? Axis::Z : Axis::Y;
    return {ColliderShape::Capsule, glm::vec3(radius, height, 0.0f), axis};
}

}  // namespace cw
