#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"

namespace cw {

// Designer fields: radius (0.5), height (2), center ([0, 1, 0]), stepOffset (0.3),
// slopeLimit (45), skinWidth (0.08), and isTrigger from Collider.
void CharacterController::Register(TypeBuilder<CharacterController>& t) {
    t.Base<Collider>();
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    // Named again here so the field's default is this type's own.
    t.Field<glm::vec3>("center", &CharacterController::center);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("skinWidth", &CharacterController::skinWidth);
}
CW_REGISTER_TYPE(CharacterController)

CharacterController::CharacterController() { center = glm::vec3(0.0f, 1.0f, 0.0f); }

Collider::ShapeParams CharacterController::GetShapeParams() const {
    return {ColliderShape::Capsule, glm::vec3(radius, height, 0.0f), Axis::Y};
}

Collider::Pose CharacterController::GetWorldPose() const {
    return {GetTransform().GetPosition() + center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("CharacterController on '" + GetGameObject().GetPath() + "': Move while disabled or hidden does nothing");
        return CollisionFlags::None;
    }
    World& world = World::Current();
    PhysicsWorld& physics = PhysicsSystem::GetPhysicsWorld(world);

    CharacterMotor::Settings settings;
    settings.radius = radius;
    settings.height = height;
    settings.center = center;
    settings.stepOffset = stepOffset;
    settings.slopeLimit = slopeLimit;
    settings.skinWidth = skinWidth;
    motor.SetSettings(settings);
    motor.SetSelfCollider(GetId());

    Transform& transform = GetTransform();
    const glm::vec3 start = transform.GetPosition();
    const CharacterMoveResult result = motor.Move(physics, start, motion);
    transform.SetPosition(result.position);
    const float dt = Time::DeltaTime();
    velocity = dt > 0.0f ? (result.position - start) / dt : glm::vec3(0.0f);
    return result.flags;
}

bool CharacterController::IsGrounded() const { return motor.IsGrounded(); }

}  // namespace cw
