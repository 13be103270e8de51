/*
 * Forwards static query calls to the PhysicsWorld of the current World and turns the collider ids
 * in its results into components, scene objects and transforms. The ray and segment overloads
 * funnel into RayQuery and LineQuery, which fetch the synced physics, build a QueryFilter, cast,
 * and hand the optional hit to Report. The ball casts and the list queries take the same steps
 * themselves. Without a current world, or without physics in it, the answer is false or an empty
 * list. No state is kept here between calls.
 */
#include "engine/physics/Physics.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

#include <cstdint>
#include <optional>

namespace cw {

namespace {

// The current world's physics, up to date; nullptr when the world has no colliders at all.
PhysicsWorld* CurrentPhysics(World*& world) {
    // Handed back to the caller, who needs the same world to look up components. A non-null result
    // implies that world is non-null too.
    world = World::TryCurrent();
    return world ? PhysicsSystem::FindPhysicsWorld(*world) : nullptr;
}

QueryFilter FilterOf(int layerMask, TriggerInteraction triggers) {
    // The cast keeps the bit pattern, so -1 becomes 0xFFFFFFFF and selects all 32 layers.
    return QueryFilter(std::uint32_t(layerMask), triggers);
}

RayHitInfo ToInfo(World& world, const RayHit& hit) {
    RayHitInfo info;
    info.point = hit.point;
    info.normal = hit.normal;
    info.distance = hit.distance;
    info.collider = PhysicsSystem::FindCollider(world, hit.collider);
    // A collider added to the PhysicsWorld directly has no component. The hit still counts, with
    // its point, normal and distance, but the object and transform are left at their defaults.
    if (info.collider) {
        info.sceneObject = &info.collider->GetSceneObject();
        info.transform = &info.sceneObject->GetTransform();
    }
    return info;
}

bool Report(World& world, const std::optional<RayHit>& hit, RayHitInfo* out) {
    if (!hit) return false;
    // On a miss the caller's hit is not written, so it keeps whatever it held before; the bool has
    // to be checked first.
    if (out) *out = ToInfo(world, *hit);
    return true;
}

bool RayQuery(const glm::vec3& origin, const glm::vec3& direction, RayHitInfo* hit, float maxDistance,
              int layerMask, TriggerInteraction triggers) {
    World* world = nullptr;
    const PhysicsWorld* physics = CurrentPhysics(world);
    // Tested before world is dereferenced below, since both are null when there is no current
    // world.
    if (!physics) return false;
    return Report(*world, physics->CastRay(origin, direction, maxDistance, FilterOf(layerMask, triggers)), hit);
}

// Differs from RayQuery in having no maximum distance: the second point ends the cast.
bool LineQuery(const glm::vec3& from, const glm::vec3& to, RayHitInfo* hit, int layerMask,
               TriggerInteraction triggers) {
    World* world = nullptr;
    const PhysicsWorld* physics = CurrentPhysics(world);
    if (!physics) return false;
    return Report(*world, physics->LineCast(from, to, FilterOf(layerMask, triggers)), hit);
}

}  // namespace

// ============================================================================================

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      TriggerInteraction triggers) {
    return RayQuery(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, RayHitInfo& hit, float maxDistance,
                      int layerMask, TriggerInteraction triggers) {
    return RayQuery(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::CastRay(const Ray& ray, float maxDistance, int layerMask, TriggerInteraction triggers) {
    return RayQuery(ray.origin, ray.direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::CastRay(const Ray& ray, RayHitInfo& hit, float maxDistance, int layerMask,
                      TriggerInteraction triggers) {
    return RayQuery(ray.origin, ray.direction, &hit, maxDistance, layerMask, triggers);
}

std::vector<RayHitInfo> Physics::CastRayAll(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, int layerMask, TriggerInteraction triggers) {
    std::vector<RayHitInfo> out;
    World* world = nullptr;
    const PhysicsWorld* physics = CurrentPhysics(world);
    if (!physics) return out;
    // The nearest-first order comes from PhysicsWorld::CastRayAll and is kept here.
    for (const RayHit& h : physics->CastRayAll(origin, direction, maxDistance, FilterOf(layerMask, triggers)))
        out.push_back(ToInfo(*world, h));
    return out;
}

bool Physics::CastSegment(const glm::vec3& from, const glm::vec3& to, int layerMask, TriggerInteraction triggers) {
    return LineQuery(from, to, nullptr, layerMask, triggers);
}

bool Physics::CastSegment(const glm::vec3& from, const glm::vec3& to, RayHitInfo& hit, int layerMask,
                       TriggerInteraction triggers) {
    return LineQuery(from, to, &hit, layerMask, triggers);
}

bool Physics::CastBall(const glm::vec3& origin, float radius, const glm::vec3& direction, RayHitInfo& hit,
                         float maxDistance, int layerMask, TriggerInteraction triggers) {
    // The null skip makes this a sweep that leaves no collider out.
    return CastBall(origin, radius, direction, hit, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::CastBall(const glm::vec3& origin, float radius, const glm::vec3& direction, RayHitInfo& hit,
                         float maxDistance, int layerMask, TriggerInteraction triggers, const Collider* skip) {
    World* world = nullptr;
    const PhysicsWorld* physics = CurrentPhysics(world);
    if (!physics) return false;
    // Built by hand because FilterOf takes no collider to ignore. The id is read at the time of
    // the call, as a rebuilt shape gives the component a new one.
    const QueryFilter filter(std::uint32_t(layerMask), triggers, skip ? skip->GetId() : ColliderId{});
    return Report(*world, physics->CastBall(origin, radius, direction, maxDistance, filter), &hit);
}

std::vector<Collider*> Physics::FindInBall(const glm::vec3& center, float radius, int layerMask,
                                              TriggerInteraction triggers) {
    std::vector<Collider*> out;
    World* world = nullptr;
    const PhysicsWorld* physics = CurrentPhysics(world);
    if (!physics) return out;
    // Unlike the ray queries, this leaves out colliders without a component, since the result is
    // nothing but component pointers. The order is that of PhysicsWorld::FindInBall, deepest
    // overlap first.
    for (const ColliderOverlap& o : physics->FindInBall(center, radius, FilterOf(layerMask, triggers)))
        if (Collider* c = PhysicsSystem::FindCollider(*world, o.collider)) out.push_back(c);
    return out;
}

}  // namespace cw
