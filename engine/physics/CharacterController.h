// Walks a scene object through the level as an upright capsule: Move slides along walls, climbs
// steps, keeps off steep slopes and says what it touched. The capsule is also a collider that
// rays and other characters hit; the controller's own moves never hit it.
#pragma once

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

namespace cw {

class CharacterController : public Collider {
public:
    static void Register(TypeBuilder<CharacterController>& t);

    CharacterController();

    // The capsule stays upright and unscaled whatever the transform's rotation and scale;
    // center (inherited, default [0, 1, 0]) is its middle relative to the object's position.
    float radius = 0.5f;
    float height = 2.0f;  // whole capsule, caps included
    float stepHeight = 0.3f;
    float maxSlope = 45.0f;  // degrees
    float contactMargin = 0.08f;

    // Moves the object by `motion` (world space, gravity included by the caller), stopping at
    // and sliding along what is in the way. Nothing moves while the controller is disabled or
    // its object hidden.
    CollisionFlags Move(const glm::vec3& motion);
    // Touching ground below after the last Move.
    bool IsGrounded() const;
    CollisionFlags GetCollisionFlags() const { return motor.GetCollisionFlags(); }
    // How far the last Move actually went, per second of game time (zero before any move).
    glm::vec3 GetVelocity() const { return velocity; }

    ShapeParams GetShapeParams() const override;
    Pose GetWorldPose() const override;

private:
    // The designer fields made safe to move with: a negative, zero or non-finite size would let
    // the capsule sink through floors and walls, so each is brought into range (once warned).
    CharacterMotor::Settings UsableSettings() const;

    CharacterMotor motor;
    mutable bool warnedAboutSettings = false;
    glm::vec3 velocity{0.0f};
};

}  // namespace cw
