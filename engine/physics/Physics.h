// The physics queries of game code, against the colliders of the current World: rays, lines and
// sphere sweeps that report the first collider hit, filtered by object layer and by triggers.
// Every collider's pose is brought up to date first, so moves made earlier in the frame count.
#pragma once

#include "engine/physics/Layers.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/RayHitInfo.h"
#include "engine/core/Ray.h"

#include <limits>
#include <vector>
#include <glm/vec3.hpp>

namespace cw {

class Collider;

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Layer masks as ints, the way game code passes them; -1 is every layer.
    static constexpr int AllLayers = int(Layers::kDefaultRaycastLayers);
    static constexpr int EveryLayer = -1;
    static constexpr int IgnoreRaycastLayer = int(Layers::LayerBit(Layers::kIgnoreRaycastLayer));

    // ----- rays ---------------------------------------------------------------------------------
    // direction need not be unit length. A ray starting inside a collider does not hit that one.
    static bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        int layerMask = AllLayers, TriggerInteraction triggers = TriggerInteraction::Collide);
    static bool CastRay(const glm::vec3& origin, const glm::vec3& direction, RayHitInfo& hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        TriggerInteraction triggers = TriggerInteraction::Collide);
    static bool CastRay(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers,
                        TriggerInteraction triggers = TriggerInteraction::Collide);
    static bool CastRay(const Ray& ray, RayHitInfo& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers, TriggerInteraction triggers = TriggerInteraction::Collide);
    // Every collider along the ray, nearest first.
    static std::vector<RayHitInfo> CastRayAll(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance = Infinity, int layerMask = AllLayers,
                                                  TriggerInteraction triggers = TriggerInteraction::Collide);

    // ----- lines --------------------------------------------------------------------------------
    // Whether anything lies between the two points; the hit's distance is measured from `from`.
    static bool CastSegment(const glm::vec3& from, const glm::vec3& to, int layerMask = AllLayers,
                         TriggerInteraction triggers = TriggerInteraction::Collide);
    static bool CastSegment(const glm::vec3& from, const glm::vec3& to, RayHitInfo& hit,
                         int layerMask = AllLayers, TriggerInteraction triggers = TriggerInteraction::Collide);

    // ----- sweeps and overlaps ------------------------------------------------------------------
    // Sweeps a sphere from origin; colliders it overlaps at the start are not reported.
    static bool CastBall(const glm::vec3& origin, float radius, const glm::vec3& direction, RayHitInfo& hit,
                           float maxDistance = Infinity, int layerMask = AllLayers,
                           TriggerInteraction triggers = TriggerInteraction::Collide);
    // The same, never reporting `skip` (the caster's own collider, which a sphere swept from
    // inside it may otherwise meet on its way out).
    static bool CastBall(const glm::vec3& origin, float radius, const glm::vec3& direction, RayHitInfo& hit,
                           float maxDistance, int layerMask, TriggerInteraction triggers, const Collider* skip);
    // Collider components touching or inside the sphere.
    static std::vector<Collider*> FindInBall(const glm::vec3& center, float radius,
                                                int layerMask = EveryLayer,
                                                TriggerInteraction triggers = TriggerInteraction::Collide);
};

}  // namespace cw
