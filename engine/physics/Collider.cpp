/*
 * Ties a collider to one world's physics by passing its enabling, disabling and destruction on to
 * PhysicsSystem.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace cw {

// Designer fields: center ([0, 0, 0]), isTrigger (false), holdsStill (false); enabled as every
// component.
void Collider::Register(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center, FieldMode::Designer);
    t.Field("isTrigger", &Collider::isTrigger, FieldMode::Designer);
    t.Field("holdsStill", &Collider::holdsStill, FieldMode::Designer);
}
CW_REGISTER_TYPE(Collider)

Collider::Pose Collider::GetWorldPose() const {
    const Transform& t = GetTransform();
    return {t.ToWorld(center), t.GetRotation(), t.GetLossyScale()};
}

void Collider::OnEnabled() {
    // The first world found is kept, so disabling and destruction later reach the same physics
    // even if another world, or none, is current by then.
    if (!home) home = World::TryCurrent();
    if (home) PhysicsSystem::OnColliderEnabled(*home, *this);
}

void Collider::OnDisabled() {
    if (home) PhysicsSystem::OnColliderDisabled(*home, *this);
}

void Collider::OnDestroyed() {
    if (home) PhysicsSystem::OnColliderDestroyed(*home, *this);
    // Forgotten only after the removal, which needs it; a repeated call then does nothing.
    home = nullptr;
}

}  // namespace cw
