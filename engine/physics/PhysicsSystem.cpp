#include "engine/physics/PhysicsSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/core/WorldSubsystem.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace cw {

namespace {

// The physics of one World: the Bullet world and the colliders in it.
struct WorldPhysics : WorldSubsystem {
    PhysicsWorld physics;
    std::unordered_map<ColliderId, Collider*> owners;
    // The enabled colliders every query brings up to date: all but the still ones that have
    // settled (those that hold still and have been in place since the end of a frame).
    std::vector<Collider*> followed;
    std::size_t settling = 0;  // of them, still ones waiting for the end of their first frame
};

// The end-of-frame sync of an attached world.
struct PhysicsFrameSync : WorldSubsystem {
    int hookId = 0;
};

// Null when the world has no physics yet, so callers that only look or tear down never create one.
WorldPhysics* Find(World& world) { return world.FindSubsystem<WorldPhysics>(); }

WorldPhysics& Obtain(World& world) { return world.GetSubsystem<WorldPhysics>(); }

// A world's physics goes with its last collider; the next one starts a fresh Bullet world.
void DropIfUnused(World& world, WorldPhysics& wp) {
    if (wp.physics.GetColliderCount() == 0) world.DetachSubsystem<WorldPhysics>();
}

ColliderId AddShape(PhysicsWorld& physics, const Collider::ShapeParams& params, std::uint64_t userData) {
    switch (params.shape) {
    case ColliderShape::Box: return physics.AddBox(params.size, userData);
    case ColliderShape::Sphere: return physics.AddSphere(params.size.x, userData);
    case ColliderShape::Capsule: return physics.AddCapsule(params.size.x, params.size.y, params.axis, userData);
    case ColliderShape::Cylinder: return physics.AddCylinder(params.size.x, params.size.y, params.axis, userData);
    }
    return {};
}

// The object's layer, kept in range so a bad value costs one warning rather than one per sync.
int LayerOf(const SceneObject& object) {
    const int layer = object.GetLayer();
    return (layer >= 0 && layer < Layers::kLayerCount) ? layer : Layers::kDefaultLayer;
}

}  // namespace

// Keeping a collider in step reads and writes its last-synced state; Collider itself only tells
// the system when it is switched on and off.
struct ColliderSync {
    static void Sync(WorldPhysics& wp, Collider& c) {
        Collider::Synced& s = c.synced;
        const Collider::ShapeParams params = c.GetShapeParams();
        if (!wp.physics.IsValid(c.id) || !s.valid || params != s.params) Rebuild(wp, c, params);

        // Every query syncs every collider: what has not moved since costs a look at its stamps.
        const Transform& transform = c.GetTransform();
        if (!s.valid || transform.GetPoseStamp() > s.poseStamp || c.center != s.center) {
            const glm::mat4 matrix = transform.GetLocalToWorldMatrix();
            if (!s.valid || matrix != s.matrix || c.center != s.center) {
                const Collider::Pose pose = c.GetWorldPose();
                wp.physics.SetPose(c.id, pose.position, pose.rotation, pose.scale);
                s.matrix = matrix;
                s.center = c.center;
            }
            s.poseStamp = Transform::CurrentStamp();
        }
        const int layer = LayerOf(c.GetSceneObject());
        if (!s.valid || layer != s.layer) {
            wp.physics.SetLayer(c.id, layer);
            s.layer = layer;
        }
        if (!s.valid || c.isTrigger != s.trigger) {
            wp.physics.SetSensor(c.id, c.isTrigger);
            s.trigger = c.isTrigger;
        }
        s.valid = true;
    }

    // A new size or shape is a new Bullet collider; the component keeps owning it.
    static void Rebuild(WorldPhysics& wp, Collider& c, const Collider::ShapeParams& params) {
        if (wp.physics.IsValid(c.id)) {
            wp.owners.erase(c.id);
            wp.physics.Remove(c.id);
        }
        c.id = AddShape(wp.physics, params, std::uint64_t(reinterpret_cast<std::uintptr_t>(&c)));
        wp.owners[c.id] = &c;
        c.synced = {};
        c.synced.params = params;
    }

    static void Follow(WorldPhysics& wp, Collider& c) {
        if (c.enabledSlot >= 0) return;
        c.enabledSlot = int(wp.followed.size());
        wp.followed.push_back(&c);
        if (c.holdsStill) ++wp.settling;
    }

    static void Unfollow(WorldPhysics& wp, Collider& c) {
        if (c.enabledSlot < 0) return;
        Collider* last = wp.followed.back();
        wp.followed[std::size_t(c.enabledSlot)] = last;
        last->enabledSlot = c.enabledSlot;
        wp.followed.pop_back();
        c.enabledSlot = -1;
        if (c.holdsStill && wp.settling > 0) --wp.settling;
    }

    // Still colliders followed through the frame they were switched on in (their object may be
    // placed after its collider is made) are left where they are from then on.
    static void Settle(WorldPhysics& wp) {
        if (wp.settling == 0) return;
        for (std::size_t i = wp.followed.size(); i-- > 0;) {
            Collider& c = *wp.followed[i];
            if (c.holdsStill) Unfollow(wp, c);
        }
        wp.settling = 0;
    }

    static void Enable(WorldPhysics& wp, Collider& c) {
        Follow(wp, c);
        if (wp.physics.IsValid(c.id)) wp.physics.SetEnabled(c.id, true);
        Sync(wp, c);
    }

    static void Disable(WorldPhysics& wp, Collider& c) {
        Unfollow(wp, c);
        wp.physics.SetEnabled(c.id, false);
    }

    static void Remove(WorldPhysics& wp, Collider& c) {
        // Takes the pointer out of the enabled list first, so no later sync reaches a destroyed
        // component.
        Disable(wp, c);
        wp.owners.erase(c.id);
        wp.physics.Remove(c.id);
        c.id = {};
        c.synced = {};
    }
};

namespace {

void SyncAll(WorldPhysics& wp) {
    for (Collider* c : wp.followed) ColliderSync::Sync(wp, *c);
}

}  // namespace

// ============================================================================================

PhysicsWorld& PhysicsSystem::GetPhysicsWorld(World& world) {
    WorldPhysics& wp = Obtain(world);
    SyncAll(wp);
    return wp.physics;
}

PhysicsWorld* PhysicsSystem::FindPhysicsWorld(World& world) {
    WorldPhysics* wp = Find(world);
    if (!wp) return nullptr;
    SyncAll(*wp);
    return &wp->physics;
}

void PhysicsSystem::Attach(World& world) {
    if (world.FindSubsystem<PhysicsFrameSync>()) return;
    World* target = &world;
    world.AttachSubsystem<PhysicsFrameSync>().hookId = world.AddFrameHook(FramePhase::End, [target] {
        PhysicsSystem::SyncColliders(*target);
        if (WorldPhysics* wp = Find(*target)) ColliderSync::Settle(*wp);
    });
}

void PhysicsSystem::Detach(World& world) {
    const PhysicsFrameSync* sync = world.FindSubsystem<PhysicsFrameSync>();
    if (!sync) return;
    // The hook goes first, because its id is stored in the subsystem detached next.
    world.RemoveFrameHook(sync->hookId);
    world.DetachSubsystem<PhysicsFrameSync>();
}

bool PhysicsSystem::IsAttached(const World& world) { return world.FindSubsystem<PhysicsFrameSync>() != nullptr; }

void PhysicsSystem::SyncColliders(World& world) {
    if (WorldPhysics* wp = Find(world)) SyncAll(*wp);
}

Collider* PhysicsSystem::FindCollider(World& world, ColliderId id) {
    WorldPhysics* wp = Find(world);
    if (!wp) return nullptr;
    const auto it = wp->owners.find(id);
    return it == wp->owners.end() ? nullptr : it->second;
}

void PhysicsSystem::OnColliderEnabled(World& world, Collider& collider) {
    ColliderSync::Enable(Obtain(world), collider);
}

void PhysicsSystem::OnColliderDisabled(World& world, Collider& collider) {
    if (WorldPhysics* wp = Find(world)) ColliderSync::Disable(*wp, collider);
}

void PhysicsSystem::OnColliderDestroyed(World& world, Collider& collider) {
    WorldPhysics* wp = Find(world);
    if (!wp) return;
    ColliderSync::Remove(*wp, collider);
    // Must stay last: wp may no longer exist afterwards.
    DropIfUnused(world, *wp);
}

}  // namespace cw
