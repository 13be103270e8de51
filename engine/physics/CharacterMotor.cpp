#include "engine/physics/CharacterMotor.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace cw {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// Casts count a shape within a millimetre of a surface as touching it, so the capsule stops a
// little further off than that; otherwise a move along a wall it rests on would snag on it.
constexpr float kContactOffset = 0.002f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kTinyMove = 1e-6f;

// The capsule the motor sweeps: the character's own, grown by the skin width, at a position.
struct SweptCapsule {
    const PhysicsWorld& world;
    QueryFilter filter;
    glm::vec3 center;
    float halfSegment;
    float radius;

    glm::vec3 Bottom(const glm::vec3& position) const { return position + center - kUp * halfSegment; }
    glm::vec3 Top(const glm::vec3& position) const { return position + center + kUp * halfSegment; }

    struct Step {
        glm::vec3 position;
        std::optional<RayHit> hit;
        float travelled;
    };

    // Moves as far along delta as nothing blocks, stopping a hair short of what it hits.
    Step Advance(const glm::vec3& position, const glm::vec3& delta) const {
        const float length = glm::length(delta);
        if (length < kTinyMove) return {position, std::nullopt, 0.0f};
        const glm::vec3 direction = delta / length;
        std::optional<RayHit> hit =
            world.CapsuleCast(Bottom(position), Top(position), radius, direction, length + kContactOffset, filter);
        if (!hit) return {position + delta, std::nullopt, length};
        const float travelled = std::clamp(hit->distance - kContactOffset, 0.0f, length);
        return {position + direction * travelled, hit, travelled};
    }
};

}  // namespace

// ============================================================================================

glm::vec3 CharacterMotor::Depenetrate(const PhysicsWorld& world, glm::vec3 position) const {
    const QueryFilter filter(settings.layerMask, TriggerInteraction::Ignore, self);
    const float radius = settings.radius + settings.contactMargin;
    const float halfSegment = std::max(0.0f, 0.5f * settings.height - settings.radius);
    // One overlap at a time, deepest first: pushing out of all at once overshoots in corners.
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        const glm::vec3 c = position + settings.center;
        const auto overlaps = world.OverlapCapsule(c - kUp * halfSegment, c + kUp * halfSegment, radius, filter);
        if (overlaps.empty() || overlaps.front().depth <= 1e-4f) break;
        position += overlaps.front().pushOut * (overlaps.front().depth + kContactOffset);
    }
    return position;
}

CharacterMotor::Outcome CharacterMotor::MovePasses(const PhysicsWorld& world, const glm::vec3& start,
                                                   const glm::vec3& motion, bool allowStep) const {
    const SweptCapsule capsule{world, QueryFilter(settings.layerMask, TriggerInteraction::Ignore, self),
                               settings.center, std::max(0.0f, 0.5f * settings.height - settings.radius),
                               settings.radius + settings.contactMargin};
    const float walkableCos = std::cos(glm::radians(std::clamp(settings.maxSlope, 0.0f, 90.0f)));
    const glm::vec3 lateral(motion.x, 0.0f, motion.z);
    const float rise = std::max(0.0f, motion.y);
    const float fall = std::max(0.0f, -motion.y);

    Outcome out;
    glm::vec3 position = start;

    // ---- up: the step height first, so the move across clears anything up to it ------------
    const float stepRaise = (allowStep && glm::length(lateral) > kTinyMove) ? std::max(0.0f, settings.stepHeight) : 0.0f;
    float usedStep = 0.0f;
    if (stepRaise + rise > 0.0f) {
        const SweptCapsule::Step up = capsule.Advance(position, kUp * (stepRaise + rise));
        position = up.position;
        // A low ceiling eats into the step before the character's own upward motion.
        const float achievedRise = std::min(up.travelled, rise);
        usedStep = up.travelled - achievedRise;
        if (up.hit && rise > 0.0f) out.flags |= CollisionFlags::Above;
    }

    // ---- across: slide along what blocks, steep ground counting as an upright wall ----------
    glm::vec3 remaining = lateral;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTinyMove; ++i) {
        const float length = glm::length(remaining);
        const SweptCapsule::Step across = capsule.Advance(position, remaining);
        position = across.position;
        if (!across.hit) break;
        const glm::vec3 n = across.hit->normal;
        glm::vec3 plane = n;
        if (n.y < walkableCos) {
            out.flags |= (n.y < -walkableCos) ? CollisionFlags::Above : CollisionFlags::Sides;
            const glm::vec3 flat(n.x, 0.0f, n.z);
            if (glm::length(flat) < 1e-4f) break;
            plane = glm::normalize(flat);
        }
        const glm::vec3 leftover = remaining * (1.0f - across.travelled / length);
        remaining = leftover - glm::dot(leftover, plane) * plane;
        // Never let a slide turn the character back against the way it was pushed (corners).
        if (glm::dot(remaining, lateral) <= 0.0f) break;
    }

    // ---- down: undo the step, then fall ------------------------------------------------------
    if (usedStep + fall > 0.0f) {
        const SweptCapsule::Step down = capsule.Advance(position, -kUp * (usedStep + fall));
        position = down.position;
        if (down.hit && down.hit->normal.y > 1e-3f) {
            out.flags |= CollisionFlags::Below;
            out.groundNormal = down.hit->normal;
            if (usedStep > 0.0f && position.y > start.y + 1e-4f) {
                // A contact normal on an edge leans over; the surface itself says whether it is steep.
                glm::vec3 surface = down.hit->normal;
                const QueryFilter groundFilter(settings.layerMask, TriggerInteraction::Ignore, self);
                if (auto ground = world.CastRay(down.hit->point + kUp * 0.05f, -kUp, 0.1f, groundFilter)) {
                    surface = ground->normal;
                }
                out.steppedOntoSteepGround = surface.y < walkableCos;
            }
        }
    }
    out.position = position;
    return out;
}

CharacterMoveResult CharacterMotor::Move(const PhysicsWorld& world, const glm::vec3& position, const glm::vec3& motion) {
    if (glm::length(motion) < settings.minMoveDistance) return {position, CollisionFlags::None};
    const glm::vec3 start = Depenetrate(world, position);
    // Steps are for walking: not while airborne, and not while moving upwards.
    const bool allowStep = IsGrounded() && motion.y <= 0.0f && settings.stepHeight > 0.0f;
    Outcome outcome = MovePasses(world, start, motion, allowStep);
    if (outcome.steppedOntoSteepGround) outcome = MovePasses(world, start, motion, false);
    lastFlags = outcome.flags;
    groundNormal = outcome.groundNormal;
    return {outcome.position, outcome.flags};
}

}  // namespace cw
