// Base of the components that give a scene object a shape in the physics world: rays, lines
// and sweeps hit it, and a hit names it. The shape follows the object's transform and layer;
// a hidden object or a disabled collider is left out of every query.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cw {

class World;
struct ColliderSync;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder };

class Collider : public Component {
public:
    static void Register(TypeBuilder<Collider>& t);

    glm::vec3 center{0.0f};  // the shape's centre in the object's own space
    bool isTrigger = false;  // queries see triggers unless told to ignore them; characters pass through
    // Scenery that never moves: it is put in place when it is switched on and at the end of that
    // frame, and then no longer followed, so a world of thousands costs the queries nothing. Moving
    // or resizing it, its layer or its trigger flag afterwards count only once it is switched off
    // and on again (hidden and shown). Read when it is switched on.
    bool holdsStill = false;

    // The collider in the physics world; invalid until first enabled and after destruction.
    ColliderId GetId() const { return id; }

    // OnEnabled puts the shape into the physics world (first time) or back into it; OnDisabled
    // takes it out of every query; OnDestroyed removes it.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // What the physics world should hold for this collider (read by PhysicsSystem).
    struct ShapeParams {
        ColliderShape shape = ColliderShape::Box;
        glm::vec3 size{1.0f};  // box: half extents; sphere: x = radius; capsule, cylinder: x = radius, y = height
        Axis axis = Axis::Y;
        bool operator==(const ShapeParams&) const = default;
    };
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    virtual ShapeParams GetShapeParams() const = 0;
    // The centre placed by the transform, turned and scaled with it.
    virtual Pose GetWorldPose() const;

protected:
    Collider() = default;

private:
    friend struct ColliderSync;  // PhysicsSystem's bookkeeping
    // What was last given to the physics world, so a sync only touches what changed.
    struct Synced {
        bool valid = false;
        glm::mat4 matrix{1.0f};
        std::uint64_t poseStamp = 0;  // Transform::CurrentStamp() when `matrix` was read
        glm::vec3 center{0.0f};
        ShapeParams params;
        int layer = -1;
        bool trigger = false;
    };

    ColliderId id;
    World* home = nullptr;  // the world whose physics holds `id`
    int enabledSlot = -1;   // index in PhysicsSystem's list of followed colliders (-1: not followed)
    Synced synced;
};

}  // namespace cw
