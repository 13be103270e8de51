#include "engine/physics/CharacterController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace cw {

namespace {

// Below these the sweeps and the gap kept from walls stop meaning anything.
constexpr float kMinRadius = 0.01f;
constexpr float kMinSkinWidth = 0.001f;

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Adds "name given -> used" to the list when the field had to be changed (NaN always does).
void NoteChange(std::ostringstream& out, const char* name, float given, float used) {
    if (given == used) return;
    if (out.tellp() > 0) out << ", ";
    out << name << " " << given << " -> " << used;
}

}  // namespace

// Designer fields: radius (0.5), height (2), center ([0, 1, 0]), stepHeight (0.3),
// maxSlope (45), contactMargin (0.08), and isTrigger from Collider.
void CharacterController::Register(TypeBuilder<CharacterController>& t) {
    t.Base<Collider>();
    t.Field("radius", &CharacterController::radius, FieldMode::Designer);
    t.Field("height", &CharacterController::height, FieldMode::Designer);
    // Named again here so the field's default is this type's own.
    t.Field<glm::vec3>("center", &CharacterController::center, FieldMode::Designer);
    t.Field("stepHeight", &CharacterController::stepHeight, FieldMode::Designer);
    t.Field("maxSlope", &CharacterController::maxSlope, FieldMode::Designer);
    t.Field("contactMargin", &CharacterController::contactMargin, FieldMode::Designer);
}
CW_REGISTER_TYPE(CharacterController)

CharacterController::CharacterController() { center = glm::vec3(0.0f, 1.0f, 0.0f); }

CharacterMotor::Settings CharacterController::UsableSettings() const {
    const CharacterMotor::Settings defaults;
    CharacterMotor::Settings used;
    used.radius = std::max(FiniteOr(radius, defaults.radius), kMinRadius);
    // No height at all is taken as the usual one, not as a ball floating at the centre; a short
    // one becomes a ball.
    const float givenHeight = height > 0.0f ? FiniteOr(height, defaults.height) : defaults.height;
    used.height = std::max(givenHeight, 2.0f * used.radius);
    // A skin wider than the capsule, or none at all, lets the sweeps start inside what they touch.
    used.contactMargin = std::clamp(FiniteOr(contactMargin, defaults.contactMargin), kMinSkinWidth, used.radius);
    used.stepHeight = std::clamp(FiniteOr(stepHeight, defaults.stepHeight), 0.0f, used.height);
    used.maxSlope = std::clamp(FiniteOr(maxSlope, defaults.maxSlope), 0.0f, 90.0f);
    const bool centerFinite = std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z);
    used.center = centerFinite ? center : defaults.center;

    if (!warnedAboutSettings) {
        std::ostringstream changes;
        NoteChange(changes, "radius", radius, used.radius);
        NoteChange(changes, "height", height, used.height);
        NoteChange(changes, "contactMargin", contactMargin, used.contactMargin);
        NoteChange(changes, "stepHeight", stepHeight, used.stepHeight);
        NoteChange(changes, "maxSlope", maxSlope, used.maxSlope);
        if (!centerFinite) {
            if (changes.tellp() > 0) changes << ", ";
            changes << "center is not finite -> [0, 1, 0]";
        }
        // Once per controller: these are read every frame and every physics sync.
        if (changes.tellp() > 0) {
            warnedAboutSettings = true;
            Warn("unusable settings, using " +
                         changes.str());
        }
    }
    return used;
}

Collider::ShapeParams CharacterController::GetShapeParams() const {
    const CharacterMotor::Settings used = UsableSettings();
    return {ColliderShape::Capsule, glm::vec3(used.radius, used.height, 0.0f), Axis::Y};
}

Collider::Pose CharacterController::GetWorldPose() const {
    return {GetTransform().GetPosition() + UsableSettings().center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!IsLive()) {
        Warn("Move while disabled or hidden does nothing");
        return CollisionFlags::None;
    }
    World& world = World::Current();
    PhysicsWorld& physics = PhysicsSystem::GetPhysicsWorld(world);

    motor.SetSettings(UsableSettings());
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
