// What a ray, line or sphere cast of game code reports: where it hit, and which collider, on
// which scene object.
#pragma once

#include <glm/vec3.hpp>

namespace cw {

class Collider;
class SceneObject;
class Transform;

struct RayHitInfo {
    glm::vec3 point{0.0f};   // on the hit collider's surface, in world space
    glm::vec3 normal{0.0f};  // unit surface normal there, facing the caster
    float distance = 0.0f;   // from the origin along the cast (for sphere casts: how far the sphere moved)
    // Null for a collider that no component owns (one added to the PhysicsWorld directly).
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // of the collider's object
    SceneObject* sceneObject = nullptr;
};

}  // namespace cw
