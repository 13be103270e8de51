// Collider components in the physics world: shapes placed by their transforms (moved, parented,
// rotated, scaled) and seen by the very next query, left out when hidden or disabled, filtered
// by the object's layer, and named by the hits of Physics' ray, line and sphere casts.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace cw {
namespace {

constexpr glm::vec3 kForward{0, 0, 1};

class ColliderTest : public ::testing::Test {
protected:
    // Places the object in world space before the collider is added. A test that wants a place
    // relative to the parent sets the local position afterwards.
    template <class C>
    C* Make(const char* name, const glm::vec3& position, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        return o->AddComponent<C>();
    }

    // Distance of the first hit along +z from the origin, or -1 for none.
    static float HitDistance(int mask = Physics::AllLayers) {
        // -1 cannot be a real distance, so one number tells both whether something was hit and how
        // far away it is.
        RayHitInfo hit;
        return Physics::CastRay({0, 0, 0}, kForward, hit, Physics::Infinity, mask) ? hit.distance : -1.0f;
    }

    World world;
};

// ============================================================================================
// Shapes placed by transforms
// ============================================================================================

struct PlacementCase {
    // Also becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Builds the target somewhere, then moves it where the ray along +z from the origin should
    // meet it at `distance`.
    std::function<Collider*(ColliderTest&, World&)> build;
    // The ray starts at the origin and runs along +z, so this is both the hit's distance and its
    // z.
    float distance;
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class ColliderPlacement : public ColliderTest, public ::testing::WithParamInterface<PlacementCase> {
public:
    // Make is protected, and the build functions in the table are not members of the fixture, so
    // they reach it through this public method. The cast they use holds because the test passes
    // itself, which is a ColliderPlacement.
    template <class C>
    C* MakeAt(const char* name, const glm::vec3& position, SceneObject* parent = nullptr) {
        return Make<C>(name, position, parent);
    }
};

TEST_P(ColliderPlacement, TheRayMeetsTheShapeWhereItsTransformPutsIt) {
    // A first query syncs everything where it was made, so later moves must be picked up.
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 1, 0}));
    // Building happens here and not when the table is made, since the colliders need this test's
    // own world.
    Collider* target = GetParam().build(*this, world);

    RayHitInfo hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, kForward, hit)) << GetParam().name;
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, GetParam().distance, 1e-3f);
    // The normal points back against the ray, out of the face that was struck.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, target);
    EXPECT_EQ(hit.sceneObject, &target->GetSceneObject());
    EXPECT_EQ(hit.transform, &target->GetTransform());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderPlacement,
    ::testing::Values(
        PlacementCase{"BoxMovedAfterCreation",
                      [](ColliderTest& t, World&) -> Collider* {
                          // Starts behind the origin, where the forward ray misses it. The query
                          // that follows makes physics take in this place before the box is moved.
                          auto* box = static_cast<ColliderPlacement&>(t).MakeAt<BoxCollider>("Box", {0, 0, -20});
                          EXPECT_FALSE(Physics::CastRay({0, 0, 0}, kForward));
                          box->GetTransform().SetPosition({0, 0, 10});  // the same frame
                          // The depth along z becomes 4, so the near face is at 10 - 2 = 8.
                          box->size = {2, 2, 4};
                          return box;
                      },
                      8.0f},
        PlacementCase{"BoxWithCenterOffset",
                      [](ColliderTest& t, World&) -> Collider* {
                          auto* box = static_cast<ColliderPlacement&>(t).MakeAt<BoxCollider>("Box", {0, 0, 10});
                          // The offset moves the shape without moving the object: the box is
                          // centred at z = 9, and its near face is at 8.5.
                          box->center = {0, 0, -1};
                          return box;
                      },
                      8.5f},
        PlacementCase{"SphereScaledByItsParent",
                      [](ColliderTest& t, World& w) -> Collider* {
                          SceneObject* parent = w.CreateObject("Parent");
                          parent->GetTransform().SetLocalScale({2, 2, 2});
                          auto* ball = static_cast<ColliderPlacement&>(t).MakeAt<SphereCollider>("Ball", {0, 0, 5}, parent);
                          // Replaces the world position given above with a local one, which the
                          // parent's scale doubles just as it doubles the radius.
                          ball->GetTransform().SetLocalPosition({0, 0, 3});  // world z = 6
                          return ball;                                      // radius 0.5 x 2
                      },
                      5.0f},
        PlacementCase{"CapsuleLyingAlongZ",
                      [](ColliderTest& t, World&) -> Collider* {
                          auto* capsule = static_cast<ColliderPlacement&>(t).MakeAt<CapsuleCollider>("Log", {0, 0, 10});
                          // Direction counts the axes from 0, so 2 is z. The height includes the
                          // round ends, so the capsule reaches 2 either side of 10.
                          capsule->direction = 2;
                          capsule->height = 4;
                          return capsule;
                      },
                      8.0f},
        PlacementCase{"CapsuleTurnedByARotatedParent",
                      [](ColliderTest& t, World& w) -> Collider* {
                          SceneObject* parent = w.CreateObject("Turntable");
                          parent->GetTransform().SetPosition({0, 0, 10});
                          auto* capsule = static_cast<ColliderPlacement&>(t).MakeAt<CapsuleCollider>("Log", {0, 0, 0}, parent);
                          capsule->direction = 0;  // along local x...
                          capsule->height = 6;
                          capsule->GetTransform().SetLocalPosition({2, 0, 0});
                          // Turning the parent last means that the child's own transform is not
                          // touched again, so its collider has to follow the change through the
                          // hierarchy.
                          parent->GetTransform().SetEulerAngles({0, 90, 0});  // ...which now runs along -z
                          return capsule;  // centre at z = 8, ends 3 either side
                      },
                      5.0f},
        PlacementCase{"BoxRotatedAboutItsOwnAxis",
                      [](ColliderTest& t, World&) -> Collider* {
                          auto* box = static_cast<ColliderPlacement&>(t).MakeAt<BoxCollider>("Plank", {0, 0, 10});
                          box->size = {4, 1, 1};
                          // Turned, the side of 4 lies along z and the near end is at 10 - 2 = 8.
                          // An unturned box would be met at 9.5.
                          box->GetTransform().SetEulerAngles({0, 90, 0});  // the long side along z
                          return box;
                      },
                      8.0f},
        PlacementCase{"CylinderLaidDownByItsTransform",
                      [](ColliderTest& t, World&) -> Collider* {
                          // A tank lying on its side: the mesh's 1 m x 2 m cylinder, scaled and turned.
                          auto* tank = static_cast<ColliderPlacement&>(t).MakeAt<CylinderCollider>("Tank", {0, 0, 10});
                          // The y scale stretches the length from 2 to 6. Laid along z, it reaches
                          // 3 either side of 10, so the ray meets it at 7.
                          tank->GetTransform().SetLocalScale({2, 3, 2});
                          tank->GetTransform().SetEulerAngles({90, 0, 0});  // its length along z
                          return tank;
                      },
                      7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, AResizedOrMovedColliderIsSeenAtOnceAndAnOldPlaceIsEmpty) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 10});
    EXPECT_NEAR(HitDistance(), 9.5f, 1e-3f);
    // A size written straight to the field must count for the next query, with no tick between:
    // half of 3 brings the near face to 8.5.
    box->size = {1, 1, 3};
    EXPECT_NEAR(HitDistance(), 8.5f, 1e-3f);
    box->GetTransform().SetPosition({5, 0, 10});
    EXPECT_EQ(HitDistance(), -1.0f);
    // A ray straight down at the new place shows that the box has moved and not simply vanished.
    EXPECT_TRUE(Physics::CastRay({5, 5, 10}, {0, -1, 0}));

    // Moved with its parent, between two queries of one frame.
    SceneObject* carrier = world.CreateObject("Carrier");
    auto* carried = Make<SphereCollider>("Carried", {0, 0, 20}, carrier);
    EXPECT_NEAR(HitDistance(), 19.5f, 1e-3f);
    // The carrier moves and the sphere does not, yet the sphere's world z goes from 20 to 10 and
    // its near side to 9.5.
    carrier->GetTransform().SetLocalPosition({0, 0, -10});
    EXPECT_NEAR(HitDistance(), 9.5f, 1e-3f);
    carried->GetSceneObject().Reparent(nullptr, false);  // its local (0, 0, 20) now from the origin
    EXPECT_NEAR(HitDistance(), 19.5f, 1e-3f);
}

// Scenery that holds still is followed through the frame it is switched on in (placed after its
// collider was made, it is still found where it was put), then left where it is until it is
// hidden and shown again; a collider beside it that may move is followed all along.
TEST_F(ColliderTest, AStillColliderSettlesAtTheEndOfItsFirstFrameAndIsPlacedAgainWhenShown) {
    // Settling happens as a frame ends, so the physics system has to be attached for the ticks
    // below to have that effect.
    PhysicsSystem::Attach(world);
    auto* wall = Make<BoxCollider>("Wall", {0, 0, 5});
    wall->holdsStill = true;
    wall->GetSceneObject().SetShown(false);  // switched on again with the flag read
    wall->GetSceneObject().SetShown(true);
    wall->GetTransform().SetPosition({0, 0, 10});  // in the frame it was made
    EXPECT_NEAR(HitDistance(), 9.5f, 1e-3f);
    world.Tick(1.0 / 60);

    wall->GetTransform().SetPosition({0, 0, 20});
    // The object is at 20 now, but its shape is still found where it stood when its first frame
    // ended, at 10 - 0.5.
    EXPECT_NEAR(HitDistance(), 9.5f, 1e-3f) << "a settled still collider was followed";
    // Starts off the ray's path and lives through a tick, so its later move comes after the frame
    // in which the wall settled.
    auto* door = Make<BoxCollider>("Door", {5, 0, 30});
    world.Tick(1.0 / 60);
    door->GetTransform().SetPosition({0, 0, 3});
    EXPECT_NEAR(HitDistance(), 2.5f, 1e-3f) << "a collider that may move was not followed";
    // Left at z = 3, the door would catch the ray first and hide what the wall does next.
    door->GetTransform().SetPosition({5, 0, 3});  // out of the way again

    wall->GetSceneObject().SetShown(false);
    EXPECT_EQ(HitDistance(), -1.0f) << "a hidden still collider is still there";
    // Showing it again reads the transform anew, so the move to z = 20 that was passed over until
    // now takes effect.
    wall->GetSceneObject().SetShown(true);
    EXPECT_NEAR(HitDistance(), 19.5f, 1e-3f) << "shown again, it is not where its object now is";
    PhysicsSystem::Detach(world);
}

// ============================================================================================
// What queries leave out
// ============================================================================================

TEST_F(ColliderTest, HiddenObjectsAndDisabledCollidersCatchNothingUntilShownAgain) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Collider&, bool visible);
    };
    const Case cases[] = {
        {"object hidden", [](Collider& c, bool v) { c.GetSceneObject().SetShown(v); }},
        {"parent hidden", [](Collider& c, bool v) { c.GetSceneObject().GetParent()->SetShown(v); }},
        {"collider disabled", [](Collider& c, bool v) { c.SetEnabled(v); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = world.CreateObject("Group");
        // Under a parent of its own so that the second case has something to hide above it.
        auto* near = Make<SphereCollider>("Near", {0, 0, 5}, parent);
        auto* far = Make<BoxCollider>("Far", {0, 0, 10});
        c.set(*near, false);
        RayHitInfo hit;
        ASSERT_TRUE(Physics::CastRay({0, 0, 0}, kForward, hit));
        EXPECT_EQ(hit.collider, far) << "the ray passes where the hidden one is";
        // Undoing the change must bring the same collider back, not just some hit at that
        // distance.
        c.set(*near, true);
        ASSERT_TRUE(Physics::CastRay({0, 0, 0}, kForward, hit));
        EXPECT_EQ(hit.collider, near);
        // Takes the near sphere with it. A collider left over from one case would catch the next
        // case's ray.
        world.DestroyImmediate(parent);
        world.DestroyImmediate(&far->GetSceneObject());
    }
}

TEST_F(ColliderTest, AnObjectHiddenBeforeItsColliderEverRanIsNotThere) {
    SceneObject* o = world.CreateObject("Hidden");
    // Hidden before the component is added, so the collider has never been active when the first
    // query runs.
    o->SetShown(false);
    o->GetTransform().SetPosition({0, 0, 5});
    o->AddComponent<BoxCollider>();
    EXPECT_EQ(HitDistance(), -1.0f);
    o->SetShown(true);
    EXPECT_NEAR(HitDistance(), 4.5f, 1e-3f);
}

TEST_F(ColliderTest, DestroyedCollidersGoAtTheEndOfTheFrameAndLeaveNoPhysicsBehind) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 5});
    auto* ball = Make<SphereCollider>("Ball", {0, 0, 8});
    // Removes one component, while the later call removes a whole object. Both wait for the tick,
    // so a query in between still finds the box.
    world.Destroy(box);
    EXPECT_NEAR(HitDistance(), 4.5f, 1e-3f) << "still there until the frame ends";
    world.Tick(1.0 / 60);
    EXPECT_NEAR(HitDistance(), 7.5f, 1e-3f);
    world.Destroy(&ball->GetSceneObject());
    world.Tick(1.0 / 60);
    EXPECT_EQ(HitDistance(), -1.0f);
    // With the last collider gone, the world has no physics world left either.
    EXPECT_EQ(PhysicsSystem::FindPhysicsWorld(world), nullptr);
}

TEST_F(ColliderTest, LayerMasksFilterByTheObjectsLayerAsItIsNow) {
    auto* wall = Make<BoxCollider>("Wall", {0, 0, 5});
    // A mask has one bit per layer, so the layer's number is shifted into place, and ~water means
    // every layer but that one.
    const int water = 1 << Layers::kWaterLayer;
    wall->GetSceneObject().SetLayer(Layers::kWaterLayer);
    EXPECT_GT(HitDistance(water), 0.0f);
    EXPECT_EQ(HitDistance(~water), -1.0f);
    EXPECT_GT(HitDistance(), 0.0f) << "Water is among the default layers";

    // The layer changes on a collider that queries have already seen, so the filter has to use the
    // object's present layer.
    wall->GetSceneObject().SetLayer(Layers::kIgnoreRaycastLayer);
    EXPECT_EQ(HitDistance(), -1.0f) << "Ignore CastRay is left out unless asked for";
    EXPECT_GT(HitDistance(Physics::EveryLayer), 0.0f);
    EXPECT_GT(HitDistance(Physics::IgnoreRaycastLayer), 0.0f);
}

TEST_F(ColliderTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    auto* zone = Make<BoxCollider>("Zone", {0, 0, 5});
    zone->isTrigger = true;
    Make<BoxCollider>("Wall", {0, 0, 10});
    RayHitInfo hit;
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, kForward, hit));
    EXPECT_EQ(hit.collider, zone);
    // The same ray goes on through the zone at z = 5 and reaches the wall behind it.
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, kForward, hit, Physics::Infinity, Physics::AllLayers,
                                 TriggerInteraction::Ignore));
    EXPECT_EQ(hit.sceneObject->GetName(), "Wall");
}

// ============================================================================================
// Lines, distances and sweeps
// ============================================================================================

TEST_F(ColliderTest, LinecastAndMaxDistanceStopShortOfWhatLiesBeyond) {
    Make<BoxCollider>("Wall", {0, 0, 10});
    RayHitInfo hit;
    EXPECT_FALSE(Physics::CastSegment({0, 0, 0}, {0, 0, 9}));
    // Cast backwards from z = 20, the line meets the far face at 10.5, which makes 9.5 from its
    // start, and the normal is turned to +z.
    ASSERT_TRUE(Physics::CastSegment({0, 0, 20}, {0, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << "measured from where the line starts";
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    // The near face is at 9.5, so a limit of 9 falls short of it and 9.6 just reaches it.
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, kForward, 9.0f));
    EXPECT_TRUE(Physics::CastRay(Ray{{0, 0, 0}, kForward}, 9.6f));
    EXPECT_FALSE(Physics::CastRay({0, 0, 10}, kForward)) << "a ray from inside does not hit its own box";
}

TEST_F(ColliderTest, RaycastAllAndOverlapSphereNameEveryCollider) {
    auto* a = Make<BoxCollider>("A", {0, 0, 4});
    auto* b = Make<SphereCollider>("B", {0, 0, 8});
    const auto hits = Physics::CastRayAll({0, 0, 0}, kForward);
    // The hits are expected nearest first: A's face is at 3.5 and B's at 7.5.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, a);
    EXPECT_EQ(hits[1].collider, b);
    // This ball covers z from 7 to 9. A ends at 4.5, well outside it.
    const auto touching = Physics::FindInBall({0, 0, 8}, 1.0f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], b);
}

TEST_F(ColliderTest, ASphereCastCatchesWhatAThinRayPassesBy) {
    auto* post = Make<CapsuleCollider>("Post", {0.8f, 0, 10});
    post->radius = 0.25f;
    RayHitInfo hit;
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, kForward, hit));
    // The post's near side is 0.8 - 0.25 = 0.55 from the ray's line. A line passes it by, but a
    // ball of radius 0.6 touches it.
    ASSERT_TRUE(Physics::CastBall({0, 0, 0}, 0.6f, kForward, hit));
    EXPECT_EQ(hit.collider, post);
    // The ball has to travel about 9.7 before it touches the post, so a limit of 5 ends the sweep
    // first.
    EXPECT_FALSE(Physics::CastBall({0, 0, 0}, 0.6f, kForward, hit, 5.0f));
}

// ============================================================================================
// Scene files
// ============================================================================================

TEST_F(ColliderTest, SceneFilesSetShapesAndLayersByTheirNames) {
    SceneBuilder builder("scenes/Test.json");
    auto roots = builder.BuildScene(Json::parse(R"({"objects": [
        {"name": "Crate", "layer": 4, "transform": {"position": [0, 0, 6]},
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 0, 1]}}]},
        {"name": "Guard", "transform": {"position": [0, 0, 3]}, "active": false,
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "isTrigger": true}}]}
    ]})"));
    builder.Finish();
    // The built roots belong to no world until they are handed over here, and the query below can
    // only find them after that.
    world.AttachRoots(world.CreateScene("Test", 0), std::move(roots));

    RayHitInfo hit;
    // The mask is bit 4, matching the crate's layer number in the file.
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, kForward, hit, Physics::Infinity, 1 << 4));
    EXPECT_EQ(hit.sceneObject->GetName(), "Crate");
    // The object is at 6, the shape's offset adds 1 and half its depth takes 1 away, so the file's
    // size and center must both have been applied.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    EXPECT_NE(world.Find("Crate")->GetComponent("Collider"), nullptr) << "found by its base type's name";

    const TypeInfo* controller = Registry::Get().Find("CharacterController");
    ASSERT_NE(controller, nullptr);
    // The controller has to be registered as a kind of Collider, or a lookup by the base type's
    // name would miss it.
    EXPECT_TRUE(controller->IsA(*Registry::Get().Find("Collider")));
    // Default values are kept as JSON, so they are compared with parsed JSON and not with vectors.
    EXPECT_EQ(controller->FindField("center")->defaultValue, Json::parse("[0.0, 1.0, 0.0]"));
    EXPECT_EQ(Registry::Get().Find("BoxCollider")->FindField("size")->defaultValue, Json::parse("[1.0, 1.0, 1.0]"));
}

}  // namespace
}  // namespace cw
