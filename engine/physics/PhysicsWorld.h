// The world's colliders and the queries against them (rays, lines, sphere and capsule casts,
// overlaps), on Bullet's collision module. Knows nothing of scene objects: components own
// colliders through ColliderId handles and map hits back through each collider's userData.
#pragma once

#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderOverlap.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RayHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btCollisionWorld;

namespace cw {

enum class Axis { X, Y, Z };

class PhysicsWorld {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Bullet casts need an end point; an infinite cast stops this far out.
    static constexpr float kMaxQueryDistance = 1.0e6f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- colliders -------------------------------------------------------------------------
    // A new collider sits at the origin, unrotated, unscaled, enabled, on layer 0, solid.
    ColliderId AddBox(const glm::vec3& halfExtents, std::uint64_t userData = 0);
    ColliderId AddSphere(float radius, std::uint64_t userData = 0);
    // height is the whole length, caps included; below 2 * radius the capsule is a sphere.
    ColliderId AddCapsule(float radius, float height, Axis axis = Axis::Y, std::uint64_t userData = 0);
    // height is end to end; the cylinder stands along `axis`.
    ColliderId AddCylinder(float radius, float height, Axis axis = Axis::Y, std::uint64_t userData = 0);

    // Functions taking an id ignore a stale or invalid one and say so by returning false.
    bool Remove(ColliderId id);
    bool IsValid(ColliderId id) const;

    // scale resizes the shape: per axis for a box, the largest component for a sphere; for a
    // capsule or a cylinder its axis component stretches the height and the largest other one
    // the radius.
    bool SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                 const glm::vec3& scale = glm::vec3(1.0f));
    // A disabled collider is left out of every query (hidden objects).
    bool SetEnabled(ColliderId id, bool enabled);
    bool SetLayer(ColliderId id, int layer);  // 0..31
    // Triggers are seen by queries unless the filter says TriggerInteraction::Ignore.
    bool SetSensor(ColliderId id, bool trigger);
    bool SetUserData(ColliderId id, std::uint64_t userData);

    bool IsEnabled(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    int GetLayer(ColliderId id) const;  // -1 for a stale id
    std::uint64_t GetUserData(ColliderId id) const;
    std::size_t GetColliderCount() const;

    // ---- queries ---------------------------------------------------------------------------
    // direction need not be unit length; a zero one hits nothing. A ray that starts inside a
    // collider does not report that collider.
    std::optional<RayHit> CastRay(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity, const QueryFilter& filter = {}) const;
    // Every hit along the ray, nearest first.
    std::vector<RayHit> CastRayAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity, const QueryFilter& filter = {}) const;
    std::optional<RayHit> LineCast(const glm::vec3& from, const glm::vec3& to, const QueryFilter& filter = {}) const;

    // Sweeps a sphere; colliders it already overlaps at the start are not reported.
    std::optional<RayHit> CastBall(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance = kInfinity, const QueryFilter& filter = {}) const;
    // Sweeps a capsule whose cap centres are point1 and point2.
    std::optional<RayHit> CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                          const glm::vec3& direction, float maxDistance = kInfinity,
                                          const QueryFilter& filter = {}) const;

    // Colliders a capsule intersects, one entry each, with the deepest push-out found.
    std::vector<ColliderOverlap> OverlapCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                const QueryFilter& filter = {}) const;
    std::vector<ColliderOverlap> FindInBall(const glm::vec3& center, float radius,
                                               const QueryFilter& filter = {}) const;

    // ---- Bullet access (benchmarks, diagnostics) ------------------------------------------
    // Brings the broadphase up to date with every pose set since the last query; queries do
    // this themselves, so only direct users of GetBulletWorld() need it.
    void SyncBroadphase() const;
    // Rebuilds the broadphase trees for the fastest queries; worth it after loading a level.
    void OptimizeBroadphase();
    btCollisionWorld& GetBulletWorld() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace cw
