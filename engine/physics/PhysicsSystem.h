// Keeps one PhysicsWorld per cw::World (one of the world's subsystems) and the Collider components in it in line with their
// scene objects: poses from the transforms, layers from the objects, sizes from the fields.
// Queries (Physics, CharacterController) bring every enabled collider up to date first, so they
// see every move made earlier in the same frame; colliders that hold still (the scenery) are put
// in place once, at the end of the frame they are switched on in, and not followed after that.
// Main thread only.
#pragma once

#include "engine/physics/ColliderId.h"
#include "engine/physics/PhysicsWorld.h"

namespace cw {

class Collider;
class World;

class PhysicsSystem {
public:
    // The physics of `world`, created on first use, with every enabled collider brought up to
    // date. It goes when the last collider in it is removed (so colliders added to it directly
    // keep it too); until then the reference stays good.
    static PhysicsWorld& GetPhysicsWorld(World& world);
    // As above without creating one: nullptr while `world` has no colliders.
    static PhysicsWorld* FindPhysicsWorld(World& world);

    // Also syncs every enabled collider at the end of each frame of `world`, so users of the
    // Bullet world itself (benchmarks, diagnostics) find the broadphase fresh, and lets the still
    // colliders switched on in that frame settle. The engine attaches its world; queries work
    // without it, syncing first (still colliders are then followed as any other). Attaching twice
    // syncs once.
    static void Attach(World& world);
    static void Detach(World& world);
    static bool IsAttached(const World& world);

    // Brings every followed collider of `world` in line with its transform, layer and fields.
    static void SyncColliders(World& world);
    // The component behind a collider of `world`; nullptr for one no component owns.
    static Collider* FindCollider(World& world, ColliderId id);

    // ----- used by Collider -------------------------------------------------------------------
    static void OnColliderEnabled(World& world, Collider& collider);
    static void OnColliderDisabled(World& world, Collider& collider);
    static void OnColliderDestroyed(World& world, Collider& collider);
};

}  // namespace cw
