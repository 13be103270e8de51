#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace cw {

// Designer fields: size ([1, 1, 1]), and those of Collider.
void BoxCollider::Register(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("size", &BoxCollider::size, FieldMode::Designer);
}
CW_REGISTER_TYPE(BoxCollider)

Collider::ShapeParams BoxCollider::GetShapeParams() const {
    return {ColliderShape::Box, 0.5f * glm::abs(size), Axis::Y};
}

}  // namespace cw
