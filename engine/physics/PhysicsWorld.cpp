/*
 * Answers ray, sweep and overlap queries over a Bullet collision world in which colliders are
 * placed by hand and nothing is simulated. A collider lives in a slot of Impl's vector and is
 * reached by an id of slot and generation; its Bullet object carries the same pair, so a hit leads
 * back to the slot. SetPose only marks the slot dirty, and queries run Impl::Sync before testing
 * so that the broadphase bounds are current. Callbacks apply the QueryFilter and gather hits,
 * which are then turned from fractions into world distances.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace cw {

// ============================================================================================
// Conversions and shape building
// ============================================================================================

namespace {

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// The float casts are needed when Bullet is built with double-precision scalars.
glm::vec3 ToGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

// A ray or sweep this close to its start counts as starting inside (or on) the collider.
constexpr btScalar kStartFraction = btScalar(1e-7);
// Bullet's default box margin; smaller boxes get a smaller one so their size stays exact.
constexpr float kBoxMargin = 0.04f;
// Lower bound for half extents, radii and half lengths after scaling, so that a zero scale still
// leaves Bullet a shape with some volume.
constexpr float kMinShapeSize = 1e-4f;

// Magnitudes are compared so that a mirroring (negative) scale sizes a shape like a positive one.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
float MaxAbs(const glm::vec3& v) { return std::max(std::fabs(v.x), MaxAbs(v.y, v.z)); }

// Rotation that takes the capsule shapes' own Y axis onto the given one.
btQuaternion AlignYTo(const btVector3& axis) {
    // Both vectors must be unit length. For an axis pointing straight down there are many shortest
    // arcs; Bullet picks one, and a capsule looks the same under any of them.
    return shortestArcQuat(btVector3(0, 1, 0), axis);
}

// Every collision object carries its collider's slot and generation, so hits map back to ids.
ColliderId IdOf(const btCollisionObject* object) {
    // The casts undo those in Impl::Add, which stores both numbers as int.
    return {std::uint32_t(object->getUserIndex()), std::uint32_t(object->getUserIndex2())};
}

}  // namespace

// ============================================================================================
// World state
// ============================================================================================

struct PhysicsWorld::Impl {
    // One slot, which outlasts the collider in it: Remove frees the Bullet parts and Add fills the
    // slot again later. The vector may move these records as it grows, but the object and shape
    // stay put on the heap, which matters because Bullet keeps pointers to them.
    struct Collider {
        std::unique_ptr<btCollisionObject> object;
        // The object points at this without owning it, so the two have to be replaced and freed in
        // step.
        std::unique_ptr<btConvexInternalShape> shape;
        ShapeKind kind = ShapeKind::Box;
        glm::vec3 size{0.0f};  // box: half extents; sphere: x = radius; capsule, cylinder: x = radius, y = height
        Axis axis = Axis::Y;
        glm::vec3 scale{1.0f};
        std::uint64_t userData = 0;
        // Tells successive users of a slot apart. An id made at generation 1 stops matching once
        // Remove has moved the slot to 2, even after Add has reused it.
        std::uint32_t generation = 1;
        int layer = 0;
        bool alive = false;
        bool enabled = true;
        bool trigger = false;
        // True while the slot waits in dirtySlots, so a collider moved ten times between queries
        // is listed once.
        bool dirty = false;
    };

    // These members point at one another, so each is declared after the ones it is built from and
    // destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    // Queries never need overlapping pairs; keeping none saves work on every pose change.
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    std::vector<Collider> colliders;
    // Slots emptied by Remove; Add takes them from the back before it grows the vector.
    std::vector<std::uint32_t> freeSlots;
    // Colliders whose pose changed since the last query; their broadphase bounds are stale.
    mutable std::vector<std::uint32_t> dirtySlots;
    // Kept separately because colliders.size() counts the free slots as well.
    std::size_t liveCount = 0;

    // Keeps the broadphase from searching for overlaps whenever an object is added or moved; that
    // work is put off to a pair update, which the queries here do not ask for.
    Impl() { broadphase.m_deferedcollide = true; }

    ~Impl() {
        for (Collider& c : colliders) {
            // The colliders are declared after world and so are destroyed first. Taking the
            // objects out here keeps the world's own destructor from touching freed ones; disabled
            // colliders are already out.
            if (c.alive && c.enabled) world.removeCollisionObject(c.object.get());
        }
    }

    // Resolves an id to its slot, or to nullptr when the index is out of range, the slot is empty
    // or the generation differs. The pointer holds until the next Add, which may grow the vector.
    Collider* Find(ColliderId id) {
        if (id.index >= colliders.size()) return nullptr;
        Collider& c = colliders[id.index];
        return (c.alive && c.generation == id.generation) ? &c : nullptr;
    }
    // Casting away const is sound here because the lookup writes nothing.
    const Collider* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

    std::uint64_t UserDataOf(const btCollisionObject* object) const { return colliders[object->getUserIndex()].userData; }

    // Bakes size and scale into a new shape instead of using Bullet's own scaling, so a change of
    // scale means a new shape. The result must stay alive for as long as an object points at it.
    static std::unique_ptr<btConvexInternalShape> BuildShape(const Collider& c) {
        switch (c.kind) {
        case ShapeKind::Box: {
            // A half extent of 1 scaled by -2 becomes 2, and one scaled by 0 becomes
            // kMinShapeSize.
            const glm::vec3 half = glm::max(glm::abs(c.size * c.scale), glm::vec3(kMinShapeSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Half extents (1, 0.02, 1) get a margin of 0.5 * 0.02 = 0.01, while (0.5, 0.5, 0.5)
            // keeps 0.04, as that is below 0.25.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeKind::Sphere:
            // A sphere cannot be stretched into an ellipsoid, so the largest scale decides: radius
            // 0.5 at scale (1, -3, 2) gives 1.5.
            return std::make_unique<btSphereShape>(std::max(kMinShapeSize, c.size.x * MaxAbs(c.scale)));
        case ShapeKind::Capsule: {
            // The scale along the capsule's axis stretches its length, and the larger of the other
            // two widens it. These values are for Y; the next two lines replace them for X and Z.
            float along = c.scale.y, across = MaxAbs(c.scale.x, c.scale.z);
            if (c.axis == Axis::X) along = c.scale.x, across = MaxAbs(c.scale.y, c.scale.z);
            if (c.axis == Axis::Z) along = c.scale.z, across = MaxAbs(c.scale.x, c.scale.y);
            const float radius = std::max(kMinShapeSize, c.size.x * across);
            // size.y is the full height with both caps, but Bullet wants the distance between the
            // cap centres. Unscaled, radius 0.5 and height 2 give 2 - 1 = 1; with height 0.8 the
            // result is held at 0 and the capsule is a sphere.
            const float cylinder = std::max(0.0f, c.size.y * std::fabs(along) - 2.0f * radius);
            if (c.axis == Axis::X) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (c.axis == Axis::Z) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case ShapeKind::Cylinder: {
            float along = c.scale.y, across = MaxAbs(c.scale.x, c.scale.z);
            if (c.axis == Axis::X) along = c.scale.x, across = MaxAbs(c.scale.y, c.scale.z);
            if (c.axis == Axis::Z) along = c.scale.z, across = MaxAbs(c.scale.x, c.scale.y);
            const float radius = std::max(kMinShapeSize, c.size.x * across);
            // Bullet's cylinders take half extents, so the full height is halved: height 2 at
            // scale 3 gives 3.
            const float half = std::max(kMinShapeSize, 0.5f * c.size.y * std::fabs(along));
            std::unique_ptr<btCylinderShape> shape;
            // The half length goes into the component of the cylinder's own axis and the radius
            // into the other two.
            if (c.axis == Axis::X) shape = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius));
            else if (c.axis == Axis::Z) shape = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half));
            else shape = std::make_unique<btCylinderShape>(btVector3(radius, half, radius));
            // A thin disc (a drain, a wheel) keeps its size: the margin may not exceed half of it.
            shape->setMargin(std::min(kBoxMargin, 0.5f * std::min(radius, half)));
            return shape;
        }
        }
        // Reached only by a kind outside the enum.
        return nullptr;
    }

    // Takes a free slot or appends one, fills it in, and enters the object into Bullet's world at
    // the origin on layer 0; pose, layer and trigger state follow through the setters. The
    // generation alone is left as it was, because it is what sets the new id apart from ids of the
    // slot's earlier colliders.
    ColliderId Add(ShapeKind kind, const glm::vec3& size, Axis axis, std::uint64_t userData) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = std::uint32_t(colliders.size());
            colliders.emplace_back();
        }
        // Bound only after emplace_back, which may move the records.
        Collider& c = colliders[index];
        c.kind = kind;
        c.size = size;
        c.axis = axis;
        // SetPose rebuilds the shape only if the scale differs from this one, so it has to match
        // the shape built below.
        c.scale = glm::vec3(1.0f);
        c.userData = userData;
        c.layer = 0;
        c.alive = true;
        c.enabled = true;
        c.trigger = false;
        c.dirty = false;
        c.shape = BuildShape(c);
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(int(index));
        c.object->setUserIndex2(int(c.generation));
        // A layer is stored as a one-bit filter group: layer 0 is 1, layer 4 is 16. The object's
        // own mask accepts all groups, which leaves the choice to the query.
        world.addCollisionObject(c.object.get(), int(Layers::LayerBit(0)), btBroadphaseProxy::AllFilter);
        ++liveCount;
        return {index, c.generation};
    }

    // Brings the bounds of moved colliders up to date. It is const so that const queries can call
    // it, yet it writes to the broadphase and the dirty flags, so queries on one world must not
    // run at the same time.
    void Sync() const {
        for (const std::uint32_t index : dirtySlots) {
            const Collider& c = colliders[index];
            // A slot can be listed twice if its collider is moved and removed and the next one in
            // it is moved before a query. The first visit clears the flag and the second is
            // skipped.
            if (!c.alive || !c.dirty) continue;
            const_cast<Collider&>(c).dirty = false;
            // A disabled collider has no bounds in the broadphase; enabling it works them out
            // afresh from its pose.
            if (c.enabled) const_cast<btCollisionWorld&>(world).updateSingleAabb(c.object.get());
        }
        dirtySlots.clear();
    }

    // Infinite or huge casts are cut where they leave the bounds of everything in the world,
    // so Bullet's float hit fractions keep their precision.
    btScalar Reach(const btVector3& origin, btScalar wanted) const {
        if (wanted <= btScalar(0)) return 0;
        btVector3 lo, hi;
        // Reads the bounds as they stand, so the caller must have run Sync.
        broadphase.getBroadphaseAabb(lo, hi);
        btScalar farthest2 = 0;
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i choose low or high per axis: i = 5 is (hi.x, lo.y, hi.z).
            const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            farthest2 = std::max(farthest2, (corner - origin).length2());
        }
        // The extra unit keeps a surface at the farthest corner within the cast. With bounds from
        // -10 to 10 on each axis and the origin in the middle, that corner is about 17.3 away, so
        // an infinite cast is cut to about 18.3, or to kMaxQueryDistance if that is less.
        return std::min({wanted, btScalar(kMaxQueryDistance), std::sqrt(farthest2) + btScalar(1)});
    }

    std::optional<RayHit> Sweep(const btConvexShape& shape, const btQuaternion& rotation, const glm::vec3& origin,
                                    const glm::vec3& direction, float maxDistance, const QueryFilter& filter) const;
    std::vector<ColliderOverlap> Overlap(btCollisionShape& shape, const btTransform& pose,
                                         const QueryFilter& filter) const;
};

// ============================================================================================
// Query callbacks
// ============================================================================================

namespace {

// Bullet accepts a pair when each side's group meets the other's mask. AllFilter satisfies the
// object's side, so what decides is the object's layer bit against layerMask: with 0xFFFFFFFB,
// layer 2 (value 4) is dropped and layer 4 (value 16) is kept.
void ApplyFilter(const QueryFilter& filter, int& group, int& mask) {
    group = btBroadphaseProxy::AllFilter;
    mask = int(filter.layerMask);
}

void ApplyFilter(const QueryFilter& filter, btCollisionWorld::RayResultCallback& callback) {
    ApplyFilter(filter, callback.m_collisionFilterGroup, callback.m_collisionFilterMask);
    // Bullet's default ray-versus-convex test is off by millimetres and degrees; GJK is exact enough for aiming.
    callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// Covers what a layer mask cannot express. It runs on broadphase candidates before the exact shape
// test, so an excluded collider costs no such test and cannot hide what is behind it.
bool PassesExtraFilter(const QueryFilter& filter, const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // SetSensor marks a trigger by taking away its contact response.
    if (filter.triggers == TriggerInteraction::Ignore && !object->hasContactResponse()) return false;
    if (filter.ignore.IsValid() && IdOf(object) == filter.ignore) return false;
    return true;
}

// Keeps the nearest hit. The closest fraction starts at 1 and shrinks with each accepted hit, and
// Bullet passes over candidates beyond it, so a later result replaces an earlier one only by being
// nearer. The filter is held by reference and must outlive the callback.
struct NearestRayCallback : btCollisionWorld::RayResultCallback {
    explicit NearestRayCallback(const QueryFilter& f) : filter(f) {
        ApplyFilter(filter, *this);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && PassesExtraFilter(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Returning the old fraction leaves the ray at its length, so colliders further on can
        // still be hit.
        if (r.m_hitFraction <= kStartFraction) return m_closestHitFraction;  // started inside it
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Bullet may give the normal in the object's own frame, in which case the object's
        // rotation turns it into world space.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    btVector3 normal{0, 0, 0};
};

// Gathers hits in the order Bullet finds them, which is not by distance; CastRayAll sorts them
// afterwards.
struct AllRaysCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    explicit AllRaysCallback(const QueryFilter& f) : filter(f) {
        ApplyFilter(filter, *this);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && PassesExtraFilter(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= kStartFraction) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.push_back({r.m_collisionObject, r.m_hitFraction,
                        normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal});
        return m_closestHitFraction;  // keep the full length: every hit is wanted
    }
    const QueryFilter& filter;
    std::vector<Hit> hits;
};

// Keeps the nearest contact of a swept shape. Sweep reads a null object as a miss. The direction
// must be unit length, or the threshold on the dot product below would change its meaning.
struct NearestSweepCallback : btCollisionWorld::ConvexResultCallback {
    NearestSweepCallback(const QueryFilter& f, const btVector3& dir) : filter(f), direction(dir) {
        ApplyFilter(filter, m_collisionFilterGroup, m_collisionFilterMask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ConvexResultCallback::needsCollision(proxy) && PassesExtraFilter(filter, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > 0) n = -n;  // face the caster whichever way Bullet reports it
        // A shape that starts in contact is only stopped by what it moves into.
        if (r.m_hitFraction <= kStartFraction && n.dot(direction) > btScalar(-1e-3)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = n;
        point = r.m_hitPointLocal;  // Bullet fills the world point here
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    btVector3 direction;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Bullet can report several contact points for one object; they are folded into a single entry
// with the largest depth and the push direction belonging to it.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject* self) : filter(f), query(self) {
        ApplyFilter(filter, m_collisionFilterGroup, m_collisionFilterMask);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && PassesExtraFilter(filter, proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are close but still apart. Those are dropped, while a
        // distance of exactly 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // The normal points from b towards a; turn it so it always pushes the query shape out.
        const bool queryIsA = a->getCollisionObject() == query;
        const btCollisionObject* other = queryIsA ? b->getCollisionObject() : a->getCollisionObject();
        const btVector3 push = queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const float depth = float(-cp.getDistance());
        auto [it, inserted] = deepest.try_emplace(other, push, depth);
        // try_emplace leaves an existing entry alone, so a deeper point has to overwrite it: 0.05
        // followed by 0.2 ends as 0.2 with the second normal.
        if (!inserted && depth > it->second.second) it->second = {push, depth};
        return 0;
    }
    const QueryFilter& filter;
    const btCollisionObject* query;
    std::unordered_map<const btCollisionObject*, std::pair<btVector3, float>> deepest;
};

}  // namespace

// ============================================================================================
// Colliders
// ============================================================================================

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can delete Impl only where the type is complete.
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::AddBox(const glm::vec3& halfExtents, std::uint64_t userData) {
    // The negated form also catches NaN. The warning does not stop the call, and a collider is
    // added all the same.
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0)) {
        Log::Warning("PhysicsWorld::AddBox: half extents must be positive; the box is made tiny");
    }
    return impl->Add(ShapeKind::Box, halfExtents, Axis::Y, userData);
}

// BuildShape raises a radius of zero or less to kMinShapeSize. The other two size components are
// not read for a sphere.
ColliderId PhysicsWorld::AddSphere(float radius, std::uint64_t userData) {
    if (!(radius > 0)) Log::Warning("PhysicsWorld::AddSphere: radius must be positive; the sphere is made tiny");
    return impl->Add(ShapeKind::Sphere, glm::vec3(radius, 0, 0), Axis::Y, userData);
}

ColliderId PhysicsWorld::AddCapsule(float radius, float height, Axis axis, std::uint64_t userData) {
    if (!(radius > 0)) Log::Warning("PhysicsWorld::AddCapsule: radius must be positive; the capsule is made tiny");
    // The height includes both caps and needs no check of its own, as anything up to twice the
    // radius simply gives a sphere.
    return impl->Add(ShapeKind::Capsule, glm::vec3(radius, height, 0), axis, userData);
}

ColliderId PhysicsWorld::AddCylinder(float radius, float height, Axis axis, std::uint64_t userData) {
    // Each dimension has its own lower bound in BuildShape: radius 1 with height 0 gives a very
    // thin disc of radius 1.
    if (!(radius > 0) || !(height > 0))
        Log::Warning("PhysicsWorld::AddCylinder: radius and height must be positive; the cylinder is made tiny");
    return impl->Add(ShapeKind::Cylinder, glm::vec3(radius, height, 0), axis, userData);
}

// Frees the Bullet parts and makes the slot's existing ids stale. The object leaves the world
// before it is destroyed, and goes before the shape it points at. A stale id returns false, so a
// second removal does nothing.
bool PhysicsWorld::Remove(ColliderId id) {
    Impl::Collider* c = impl->Find(id);
    if (!c) return false;
    if (c->enabled) impl->world.removeCollisionObject(c->object.get());
    c->object.reset();
    c->shape.reset();
    c->alive = false;
    c->dirty = false;
    // Steps over 0 when the counter wraps, so a slot's generation is never 0.
    if (++c->generation == 0) c->generation = 1;
    impl->freeSlots.push_back(id.index);
    --impl->liveCount;
    return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl->Find(id) != nullptr; }

// Moves the object at once but leaves its broadphase bounds to the next Sync, so several moves
// between two queries cost one update.
bool PhysicsWorld::SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    Impl::Collider* c = impl->Find(id);
    if (!c) return false;
    // Scale is the only part of a pose that is built into the shape, so plain moves and turns skip
    // the rebuild.
    if (scale != c->scale) {
        c->scale = scale;
        // This assignment frees the old shape while the object still points at it, so the new one
        // must be set straight after.
        c->shape = Impl::BuildShape(*c);
        c->object->setCollisionShape(c->shape.get());
    }
    btQuaternion q(rotation.x, rotation.y, rotation.z, rotation.w);
    // A quaternion near zero has no direction to normalise and becomes no rotation; (0, 0, 0, 2)
    // becomes (0, 0, 0, 1).
    q = q.length2() > btScalar(1e-12) ? q.normalized() : btQuaternion::getIdentity();
    c->object->setWorldTransform(btTransform(q, ToBt(position)));
    if (!c->dirty) {
        c->dirty = true;
        impl->dirtySlots.push_back(id.index);
    }
    return true;
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl::Collider* c = impl->Find(id);
    if (!c) return false;
    // Bullet expects an object to be added once and removed only while it is in the world, so a
    // repeated call must stop here.
    if (c->enabled == enabled) return true;
    c->enabled = enabled;
    // Out of the world entirely, so a hidden object costs queries nothing.
    if (enabled) {
        // Uses the stored layer, which SetLayer may have changed while the collider was out of the
        // world.
        impl->world.addCollisionObject(c->object.get(), int(Layers::LayerBit(c->layer)), btBroadphaseProxy::AllFilter);
    } else {
        impl->world.removeCollisionObject(c->object.get());
    }
    return true;
}

bool PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl::Collider* c = impl->Find(id);
    if (!c) return false;
    if (layer < 0 || layer >= Layers::kLayerCount) {
        Log::Warning("PhysicsWorld::SetLayer: layer " + std::to_string(layer) + " is outside 0..31; left unchanged");
        return false;
    }
    c->layer = layer;
    // A disabled collider has no proxy, and the stored layer is applied when it is enabled again.
    // Changing the group in place spares taking the object out and putting it back, and is enough
    // because no overlapping pairs are cached.
    if (btBroadphaseProxy* proxy = c->object->getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = int(Layers::LayerBit(layer));
    }
    return true;
}

bool PhysicsWorld::SetSensor(ColliderId id, bool trigger) {
    Impl::Collider* c = impl->Find(id);
    if (!c) return false;
    c->trigger = trigger;
    // Queries look at this flag, through PassesExtraFilter, while the trigger field serves
    // IsTrigger; both must change together. The object's other flags are carried over, and its
    // bounds are not affected.
    int flags = c->object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c->object->setCollisionFlags(flags);
    return true;
}

bool PhysicsWorld::SetUserData(ColliderId id, std::uint64_t userData) {
    Impl::Collider* c = impl->Find(id);
    if (!c) return false;
    // UserDataOf reads the slot during a query, so the next hit already carries the new value.
    c->userData = userData;
    return true;
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Impl::Collider* c = impl->Find(id);
    // A stale id reads as disabled.
    return c && c->enabled;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Impl::Collider* c = impl->Find(id);
    return c && c->trigger;
}

int PhysicsWorld::GetLayer(ColliderId id) const {
    const Impl::Collider* c = impl->Find(id);
    // -1 rather than 0, since 0 is a real layer.
    return c ? c->layer : -1;
}

std::uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
    const Impl::Collider* c = impl->Find(id);
    // A stale id gives 0 just as a stored 0 does; IsValid tells them apart.
    return c ? c->userData : 0;
}

// Disabled colliders count too. PhysicsSystem drops a world's physics when this reaches 0.
std::size_t PhysicsWorld::GetColliderCount() const { return impl->liveCount; }

// ============================================================================================
// Ray and line casts
// ============================================================================================

std::optional<RayHit> PhysicsWorld::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const QueryFilter& filter) const {
    const float length = glm::length(direction);
    // The negated comparisons reject NaN as well as zero. An infinite maxDistance is allowed,
    // because Reach shortens it, but an infinite direction has no unit vector.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0)) return std::nullopt;
    // Has to come before Reach and the ray test, which both read the broadphase bounds.
    impl->Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / length);
    const btScalar reach = impl->Reach(from, maxDistance);
    const btVector3 to = from + dir * reach;

    NearestRayCallback callback(filter);
    impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;

    RayHit hit;
    // The fraction is of the shortened ray, not of maxDistance: a reach of 20 and a fraction of
    // 0.25 mean a distance of 5.
    hit.distance = float(callback.m_closestHitFraction * reach);
    hit.point = ToGlm(from.lerp(to, callback.m_closestHitFraction));
    hit.normal = ToGlm(callback.normal.safeNormalize());
    hit.collider = IdOf(callback.m_collisionObject);
    hit.userData = impl->UserDataOf(callback.m_collisionObject);
    return hit;
}

std::vector<RayHit> PhysicsWorld::CastRayAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) const {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0)) return {};
    impl->Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / length);
    const btScalar reach = impl->Reach(from, maxDistance);
    const btVector3 to = from + dir * reach;

    AllRaysCallback callback(filter);
    impl->world.rayTest(from, to, callback);
    // Surfaces at exactly the same fraction may come out in either order, as std::sort does not
    // preserve ties.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const AllRaysCallback::Hit& a, const AllRaysCallback::Hit& b) { return a.fraction < b.fraction; });
    std::vector<RayHit> hits;
    hits.reserve(callback.hits.size());
    for (AllRaysCallback::Hit& h : callback.hits) {
        hits.push_back({ToGlm(from.lerp(to, h.fraction)), ToGlm(h.normal.safeNormalize()), float(h.fraction * reach),
                        IdOf(h.object), impl->UserDataOf(h.object)});
    }
    return hits;
}

std::optional<RayHit> PhysicsWorld::LineCast(const glm::vec3& from, const glm::vec3& to,
                                                 const QueryFilter& filter) const {
    const glm::vec3 delta = to - from;
    // Passing the length as the limit ends the cast at the second point. Two equal points give a
    // zero direction, which CastRay answers with no hit.
    return CastRay(from, delta, glm::length(delta), filter);
}

// ============================================================================================
// Shape casts
// ============================================================================================

std::optional<RayHit> PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const btQuaternion& rotation,
                                                    const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, const QueryFilter& filter) const {
    const Impl& impl = *this;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0)) return std::nullopt;
    impl.Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 dir = ToBt(direction / length);
    const btScalar reach = impl.Reach(from, maxDistance);

    NearestSweepCallback callback(filter, dir);
    // The rotation is the same at both ends, so the shape slides without turning and origin is the
    // path of its centre.
    impl.world.convexSweepTest(&shape, btTransform(rotation, from), btTransform(rotation, from + dir * reach), callback);
    if (!callback.object) return std::nullopt;

    RayHit hit;
    // How far the centre travels, not how far away the contact point is: a ball of radius 1 facing
    // a wall 5 ahead of its centre stops at about 4.
    hit.distance = float(callback.m_closestHitFraction * reach);
    hit.point = ToGlm(callback.point);
    hit.normal = ToGlm(callback.normal.safeNormalize());
    hit.collider = IdOf(callback.object);
    hit.userData = impl.UserDataOf(callback.object);
    return hit;
}

namespace {

// Cap centres p1, p2 -> a Bullet capsule (Y axis) and the rotation and centre that place it.
struct CapsulePlacement {
    btCapsuleShape shape;
    btQuaternion rotation;
    glm::vec3 center;
};

CapsulePlacement PlaceCapsule(const glm::vec3& p1, const glm::vec3& p2, float radius) {
    const glm::vec3 axis = p2 - p1;
    const float length = glm::length(axis);
    // Points that coincide give no axis. The capsule is then as good as a sphere, so its rotation
    // does not matter.
    const btQuaternion rotation =
        length > 1e-6f ? AlignYTo(ToBt(axis / length)) : btQuaternion::getIdentity();
    // Bullet takes the distance between the cap centres as the height: (0, 0.5, 0) and (0, 1.5, 0)
    // give length 1 and centre (0, 1, 0).
    return {btCapsuleShape(std::max(kMinShapeSize, radius), length), rotation, 0.5f * (p1 + p2)};
}

}  // namespace

std::optional<RayHit> PhysicsWorld::CastBall(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                   float maxDistance, const QueryFilter& filter) const {
    const btSphereShape sphere(std::max(kMinShapeSize, radius));
    return impl->Sweep(sphere, btQuaternion::getIdentity(), origin, direction, maxDistance, filter);
}

std::optional<RayHit> PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    const QueryFilter& filter) const {
    // Both cap centres move together along the direction, and the reported distance is that of
    // their midpoint.
    const CapsulePlacement capsule = PlaceCapsule(point1, point2, radius);
    return impl->Sweep(capsule.shape, capsule.rotation, capsule.center, direction, maxDistance, filter);
}

// ============================================================================================
// Overlaps
// ============================================================================================

std::vector<ColliderOverlap> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose,
                                                         const QueryFilter& filter) const {
    const Impl& impl = *this;
    impl.Sync();
    // Never added to the world: contactTest works out its bounds, visits the broadphase candidates
    // and reports the contacts. Its address tells the callback which side of a pair is the query.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback callback(filter, &probe);
    const_cast<btCollisionWorld&>(impl.world).contactTest(&probe, callback);

    std::vector<ColliderOverlap> overlaps;
    overlaps.reserve(callback.deepest.size());
    for (const auto& [object, contact] : callback.deepest) {
        // safeNormalize changes the vector in place, so the const map entry is copied first.
        overlaps.push_back({IdOf(object), impl.UserDataOf(object),
                            ToGlm(btVector3(contact.first).safeNormalize()), contact.second});
    }
    // Deepest first, so a caller resolving penetration handles the worst one first. Equal depths
    // (a body on two floor tiles) go by collider, not by the map's address order, so a replayed
    // run pushes the same way.
    std::sort(overlaps.begin(), overlaps.end(), [](const ColliderOverlap& a, const ColliderOverlap& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.collider.Packed() < b.collider.Packed();
    });
    return overlaps;
}

std::vector<ColliderOverlap> PhysicsWorld::OverlapCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                                          const QueryFilter& filter) const {
    // Not const, unlike in CapsuleCast, because Overlap hands the shape to Bullet through a
    // mutable pointer.
    CapsulePlacement capsule = PlaceCapsule(point1, point2, radius);
    return impl->Overlap(capsule.shape, btTransform(capsule.rotation, ToBt(capsule.center)), filter);
}

std::vector<ColliderOverlap> PhysicsWorld::FindInBall(const glm::vec3& center, float radius,
                                                         const QueryFilter& filter) const {
    // A radius of zero or less is raised to the minimum, which comes close to asking what lies at
    // a point.
    btSphereShape sphere(std::max(kMinShapeSize, radius));
    return impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter);
}

// ============================================================================================
// Bullet access
// ============================================================================================

void PhysicsWorld::SyncBroadphase() const { impl->Sync(); }

void PhysicsWorld::OptimizeBroadphase() {
    // Done first so that the trees are reorganised around the current bounds rather than stale
    // ones.
    impl->Sync();
    impl->broadphase.optimize();
}

// Does not sync: after SetPose the bounds stay stale until SyncBroadphase or the next query.
// Objects should be added and removed through PhysicsWorld, as IdOf and UserDataOf rely on the
// indices that Impl::Add stores in them.
btCollisionWorld& PhysicsWorld::GetBulletWorld() const { return impl->world; }

}  // namespace cw
