#include "engine/physics/SphereCollider.h"

namespace cw {

// Designer fields: radius (0.5), and those of Collider.
void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Field("radius", &SphereCollider::radius, FieldMode::Designer);
}
CW_REGISTER_TYPE(SphereCollider)

Collider::ShapeParams SphereCollider::GetShapeParams() const {
    return {ColliderShape::Sphere, glm::vec3(radius, 0.0f, 0.0f), Axis::Y};
}

}  // namespace cw
