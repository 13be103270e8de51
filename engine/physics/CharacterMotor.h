// Moves an upright capsule through a PhysicsWorld the way a walking character moves: it slides
// along walls, climbs steps up to stepHeight, will not walk up slopes steeper than maxSlope,
// and reports what it touched. It owns no collider; the world holds the obstacles.
#pragma once

#include "engine/physics/ColliderId.h"
#include "engine/physics/Layers.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace cw {

class PhysicsWorld;

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) & std::uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) { return (flags & flag) != CollisionFlags::None; }

struct CharacterMoveResult {
    glm::vec3 position{0.0f};
    CollisionFlags flags = CollisionFlags::None;
};

class CharacterMotor {
public:
    struct Settings {
        float radius = 0.5f;
        float height = 2.0f;               // whole capsule, caps included
        glm::vec3 center{0.0f, 1.0f, 0.0f};  // capsule centre relative to the character's position
        float stepHeight = 0.3f;           // tallest step climbed without jumping
        float maxSlope = 45.0f;          // degrees from level; steeper ground acts as a wall
        float contactMargin = 0.08f;           // gap kept between the capsule and what it rests against
        float minMoveDistance = 0.0f;      // shorter moves are skipped outright
        std::uint32_t layerMask = Layers::kEverything;
    };

    CharacterMotor() = default;
    explicit CharacterMotor(const Settings& settings) : settings(settings) {}

    const Settings& GetSettings() const { return settings; }
    void SetSettings(const Settings& value) { settings = value; }

    // The character's own collider, if it has one in the world: never an obstacle to itself.
    void SetSelfCollider(ColliderId id) { self = id; }
    ColliderId GetSelfCollider() const { return self; }

    // Moves from position by motion (gravity included by the caller) and returns where the
    // character ends up and what it touched on the way. Triggers never block it.
    CharacterMoveResult Move(const PhysicsWorld& world, const glm::vec3& position, const glm::vec3& motion);

    // From the last Move: touching walkable or steep ground beneath.
    bool IsGrounded() const { return HasFlag(lastFlags, CollisionFlags::Below); }
    CollisionFlags GetCollisionFlags() const { return lastFlags; }
    // Unit normal of the ground under the character after the last Move (zero when airborne).
    glm::vec3 GetGroundNormal() const { return groundNormal; }

private:
    struct Outcome {
        glm::vec3 position{0.0f};
        CollisionFlags flags = CollisionFlags::None;
        glm::vec3 groundNormal{0.0f};
        bool steppedOntoSteepGround = false;  // the step-up carried it onto ground it may not climb
    };
    // Up (step and upward motion), across (sliding), down (gravity and undoing the step).
    Outcome MovePasses(const PhysicsWorld& world, const glm::vec3& position, const glm::vec3& motion,
                       bool allowStep) const;
    glm::vec3 Depenetrate(const PhysicsWorld& world, glm::vec3 position) const;

    Settings settings;
    ColliderId self;
    CollisionFlags lastFlags = CollisionFlags::None;
    glm::vec3 groundNormal{0.0f};
};

}  // namespace cw
