/*
 * Checks PhysicsWorld's ray casts, sphere casts and overlap queries against answers worked out by
 * hand, along with the layer names and masks that filter them. A table of single shapes runs
 * through one parameterised test, each row building its collider in a new world and firing one ray
 * at it. A fixture with three boxes in a row then covers ordering, disabling, moving, removing and
 * filtering. In these tests a collider is added first, posed next and queried last, with no
 * simulation step in between. The layer name tests also need a live World, because custom names
 * belong to one.
 */
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

namespace cw {
namespace {

// Default allowance in world units, wide enough for shapes whose surface is found by iteration yet
// far below the sizes being told apart. The thinnest case, a disc with a half thickness of 0.01,
// still stands out from it.
constexpr float kTol = 2e-3f;

// Compares component by component, so a failure shows which axis is off, with the label telling
// point from normal.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tol, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Takes degrees and converts, since glm::angleAxis expects radians and a unit axis.
glm::quat AroundY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat AroundZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// ---- one shape, one ray: point, normal and distance ------------------------------------------

struct ShapeCase {
    const char* name;
    // Adds the collider to the given world, poses it and returns its id, which the test compares
    // with the id in the hit.
    std::function<ColliderId(PhysicsWorld&)> build;
    glm::vec3 origin;
    // Need not have unit length; distances are still expected in world units.
    glm::vec3 direction;
    glm::vec3 point;
    glm::vec3 normal;
    // Measured from the origin to the surface along the ray. It also serves as the limit for the
    // second, shortened cast, so it must be well above 0.01.
    float distance;
    float tolerance = kTol;  // a curved side is found by iteration, to a few millimetres
};

class RaycastShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RaycastShapeTest, HitsSurfaceWithPointNormalAndDistance) {
    const ShapeCase& c = GetParam();
    PhysicsWorld world;
    const ColliderId id = c.build(world);
    const auto hit = world.CastRay(c.origin, c.direction);
    ASSERT_TRUE(hit.has_value());
    ExpectNear(hit->point, c.point, c.tolerance, "point");
    ExpectNear(hit->normal, c.normal, c.tolerance, "normal");
    // Held to a tighter bound than the direction, because a normal must have unit length even when
    // the collider is scaled or rotated.
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, c.distance, c.tolerance);
    EXPECT_EQ(hit->collider, id);

    // The same ray, no longer than needed to reach the surface minus a little, finds nothing.
    EXPECT_FALSE(world.CastRay(c.origin, c.direction, c.distance - 0.01f).has_value());
}

// A point on a unit circle, as 0.5 squared plus 0.866 squared is 1. On the unit sphere a ray
// falling at x = 0.5 therefore meets the surface at y = 0.866, where the normal equals the point
// itself.
const float kSin30 = 0.5f, kCos30 = std::sqrt(3.0f) / 2.0f;

// Boxes are given by half extents: {1, 2, 3} puts the -x face at -1, so a ray from -5 travels 4.
// Capsules and cylinders take a radius and a full length, caps included: radius 0.5 and length 3
// centred at y = 1 ends at 1 + 1.5 = 2.5. A negative scale counts by its size, so z scale -2 puts
// the near face at -2. A sphere grows by its largest scale: 0.5 times 4 gives radius 2. The
// unnormalised direction {0, -7, 0} from y = 10 to y = 2 must still report 8.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapeTest,
    ::testing::Values(
        ShapeCase{"BoxFace",
                  [](PhysicsWorld& w) { auto id = w.AddBox({1, 2, 3}); w.SetPose(id, {0, 0, 0}); return id; },
                  {-5, 0.5f, 1}, {1, 0, 0}, {-1, 0.5f, 1}, {-1, 0, 0}, 4},
        ShapeCase{"BoxTopUnnormalisedDirection",
                  [](PhysicsWorld& w) { auto id = w.AddBox({1, 2, 3}); w.SetPose(id, {10, 0, 0}); return id; },
                  {10.5f, 10, -2}, {0, -7, 0}, {10.5f, 2, -2}, {0, 1, 0}, 8},
        ShapeCase{"BoxRotated",
                  [](PhysicsWorld& w) { auto id = w.AddBox({2, 0.5f, 0.5f}); w.SetPose(id, {0, 0, 0}, AroundY(90)); return id; },
                  {-5, 0, 1.5f}, {1, 0, 0}, {-0.5f, 0, 1.5f}, {-1, 0, 0}, 4.5f},
        ShapeCase{"BoxScaled",
                  [](PhysicsWorld& w) { auto id = w.AddBox({1, 1, 1}); w.SetPose(id, {0, 0, 0}, glm::quat(1, 0, 0, 0), {3, 1, -2}); return id; },
                  {0, 0, -9}, {0, 0, 1}, {0, 0, -2}, {0, 0, -1}, 7},
        ShapeCase{"SphereOblique",
                  [](PhysicsWorld& w) { auto id = w.AddSphere(1); w.SetPose(id, {0, 0, 0}); return id; },
                  {kSin30, 5, 0}, {0, -1, 0}, {kSin30, kCos30, 0}, {kSin30, kCos30, 0}, 5 - kCos30},
        ShapeCase{"SphereScaledByLargestAxis",
                  [](PhysicsWorld& w) { auto id = w.AddSphere(0.5f); w.SetPose(id, {0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 4, 2}); return id; },
                  {-10, 0, 0}, {1, 0, 0}, {-2, 0, 0}, {-1, 0, 0}, 8},
        ShapeCase{"CapsuleCap",
                  [](PhysicsWorld& w) { auto id = w.AddCapsule(0.5f, 3); w.SetPose(id, {0, 1, 0}); return id; },
                  {0, 10, 0}, {0, -1, 0}, {0, 2.5f, 0}, {0, 1, 0}, 7.5f},
        ShapeCase{"CapsuleSide",
                  [](PhysicsWorld& w) { auto id = w.AddCapsule(0.5f, 3); w.SetPose(id, {0, 0, 0}); return id; },
                  {-4, 0.9f, 0}, {1, 0, 0}, {-0.5f, 0.9f, 0}, {-1, 0, 0}, 3.5f},
        ShapeCase{"CapsuleAlongX",
                  [](PhysicsWorld& w) { auto id = w.AddCapsule(0.5f, 4, Axis::X); w.SetPose(id, {0, 0, 0}); return id; },
                  {-6, 0, 0}, {1, 0, 0}, {-2, 0, 0}, {-1, 0, 0}, 4},
        ShapeCase{"CapsuleRotatedOntoX",
                  [](PhysicsWorld& w) { auto id = w.AddCapsule(0.5f, 4); w.SetPose(id, {0, 0, 0}, AroundZ(90)); return id; },
                  {6, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {1, 0, 0}, 4},
        ShapeCase{"CapsuleScaled",  // height by the axis scale, radius by the largest other one
                  [](PhysicsWorld& w) { auto id = w.AddCapsule(0.5f, 2); w.SetPose(id, {0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 3, 1}); return id; },
                  {0, -9, 0}, {0, 1, 0}, {0, -3, 0}, {0, -1, 0}, 6},
        // A cylinder's end is flat out to its rim (a capsule's would curve away), its side round
        // (a box's would stand square).
        ShapeCase{"CylinderFlatEndNearTheRim",
                  [](PhysicsWorld& w) { auto id = w.AddCylinder(0.5f, 2); w.SetPose(id, {0, 0, 0}); return id; },
                  {0.45f, 10, 0}, {0, -1, 0}, {0.45f, 1, 0}, {0, 1, 0}, 9},
        ShapeCase{"CylinderRoundSide",
                  [](PhysicsWorld& w) { auto id = w.AddCylinder(1, 2); w.SetPose(id, {0, 0, 0}); return id; },
                  {-5, 0.3f, kSin30}, {1, 0, 0}, {-kCos30, 0.3f, kSin30}, {-kCos30, 0, kSin30}, 5 - kCos30, 5e-3f},
        ShapeCase{"CylinderAlongZScaled",  // length by the axis scale, radius by the largest other one
                  [](PhysicsWorld& w) { auto id = w.AddCylinder(0.5f, 2, Axis::Z); w.SetPose(id, {0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 1, 3}); return id; },
                  {0, -9, 2.9f}, {0, 1, 0}, {0, -1, 2.9f}, {0, -1, 0}, 8},
        ShapeCase{"CylinderThinDiscKeepsItsThickness",  // a drain cover, a wheel: thinner than the usual margin
                  [](PhysicsWorld& w) { auto id = w.AddCylinder(0.4f, 0.02f); w.SetPose(id, {0, 0, 0}); return id; },
                  {0.3f, 5, 0}, {0, -1, 0}, {0.3f, 0.01f, 0}, {0, 1, 0}, 4.99f}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// The ray comes along z, whose own scale is only 1, which would leave the radius at 0.5. The
// larger cross scale, 2 on x, must win and give 0.5 * 2 = 1, so the side is met at z = -1. The y
// scale of 3 runs along the capsule and must not count towards the radius.
TEST(PhysicsWorldShape, CapsuleScaledSidewaysUsesLargestCrossScaleForRadius) {
    PhysicsWorld world;
    const ColliderId id = world.AddCapsule(0.5f, 2);
    world.SetPose(id, {0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 3, 1});
    const auto side = world.CastRay({0, 0, -5}, {0, 0, 1});
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.z, -1.0f, kTol);
}

// ---- a world of several colliders ------------------------------------------------------------

class PhysicsWorldQueries : public ::testing::Test {
protected:
    // Three boxes in a row along +x at 5, 10 and 15, each with userData naming it.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            ids[i] = world.AddBox({0.5f, 0.5f, 0.5f}, 100 + i);
            // Centres at 5, 10 and 15 with half extent 0.5 put the near faces at 4.5, 9.5 and 14.5
            // and leave gaps between the boxes. The distances expected below follow from these
            // numbers.
            world.SetPose(ids[i], {5.0f * (i + 1), 0, 0});
        }
    }
    // Fires from the origin through the whole row without a length limit, so the filter and the
    // state of the colliders alone decide which box answers.
    std::optional<RayHit> AlongX(const QueryFilter& filter = {}) const {
        return world.CastRay({0, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, filter);
    }
    PhysicsWorld world;
    // Index i matches position 5 * (i + 1) and userData 100 + i.
    ColliderId ids[3];
};

TEST_F(PhysicsWorldQueries, RaycastReturnsNearestWhicheverOrderTheyWereAdded) {
    // Coming from x = 20 the far side of the last box, at 15.5, is met first after 4.5. Casting
    // from both ends rules out an answer that merely follows the order of adding.
    const auto hit = world.CastRay({20, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[2]);
    EXPECT_EQ(hit->userData, 102u);
    EXPECT_NEAR(hit->distance, 4.5f, kTol);

    const auto fromStart = AlongX();
    ASSERT_TRUE(fromStart);
    EXPECT_EQ(fromStart->collider, ids[0]);
    EXPECT_EQ(fromStart->userData, 100u);
}

TEST_F(PhysicsWorldQueries, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = world.CastRayAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider, ids[i]);
        EXPECT_NEAR(hits[i].distance, 5.0f * (i + 1) - 0.5f, kTol);
    }
    // A limit of 11 takes in the faces at 4.5 and 9.5 but not the one at 14.5.
    EXPECT_EQ(world.CastRayAll({0, 0, 0}, {1, 0, 0}, 11).size(), 2u);
}

TEST_F(PhysicsWorldQueries, DisabledColliderCatchesNothingUntilEnabledAgain) {
    // Disabling hides the collider from queries but keeps its id usable, unlike Remove.
    world.SetEnabled(ids[0], false);
    auto hit = AlongX();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[1]);

    // Moved while hidden: shows up where it was put once enabled.
    world.SetPose(ids[0], {2, 0, 0});
    // Setting a pose must not bring a disabled collider back, so the second box still answers.
    EXPECT_EQ(AlongX()->collider, ids[1]);
    world.SetEnabled(ids[0], true);
    hit = AlongX();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[0]);
    // The new centre at 2 less the half extent of 0.5, which shows that the pose set while
    // disabled was kept.
    EXPECT_NEAR(hit->distance, 1.5f, kTol);
}

TEST_F(PhysicsWorldQueries, PoseChangesBetweenQueriesAreSeen) {
    ASSERT_EQ(AlongX()->collider, ids[0]);
    // At y = 3 the box spans 2.5 to 3.5, clear of the ray along y = 0.
    world.SetPose(ids[0], {5, 3, 0});
    EXPECT_EQ(AlongX()->collider, ids[1]);
    // The box that was farthest becomes the nearest, so an order remembered from the earlier cast
    // would give the wrong answer.
    world.SetPose(ids[2], {1, 0, 0});
    const auto hit = AlongX();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[2]);
    EXPECT_NEAR(hit->distance, 0.5f, kTol);
}

// Calls on a removed id return false and change nothing. An id kept after removal must not come to
// mean a collider added later, otherwise its holder would move or disable somebody else's shape.
TEST_F(PhysicsWorldQueries, RemovedIdGoesStaleAndIsNotRevivedByReuse) {
    EXPECT_TRUE(world.Remove(ids[0]));
    EXPECT_FALSE(world.IsValid(ids[0]));
    EXPECT_FALSE(world.Remove(ids[0]));
    EXPECT_FALSE(world.SetPose(ids[0], {1, 0, 0}));
    EXPECT_EQ(world.GetColliderCount(), 2u);
    EXPECT_EQ(AlongX()->collider, ids[1]);

    // Added straight after a removal, when storage for a collider has just been freed. The new id
    // must differ from the old one, and the old one must stay invalid.
    const ColliderId reused = world.AddSphere(0.5f, 7);
    world.SetPose(reused, {2, 0, 0});
    EXPECT_NE(reused, ids[0]);
    EXPECT_FALSE(world.IsValid(ids[0]));
    EXPECT_FALSE(world.SetEnabled(ids[0], false));
    const auto hit = AlongX();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, reused);
    EXPECT_EQ(hit->userData, 7u);
}

TEST_F(PhysicsWorldQueries, LayerMasksChooseWhatIsHit) {
    const int water = Layers::Of("Water");
    world.SetLayer(ids[0], Layers::kIgnoreRaycastLayer);
    world.SetLayer(ids[1], water);

    // The default mask skips "Ignore CastRay" only.
    EXPECT_EQ(AlongX()->collider, ids[1]);
    // A bare mask converts to a QueryFilter, leaving its other settings at their defaults.
    EXPECT_EQ(AlongX(Layers::kEverything)->collider, ids[0]);
    EXPECT_EQ(AlongX(Layers::Mask("Default"))->collider, ids[2]);
    EXPECT_EQ(AlongX(Layers::Mask("Default", "Ignore CastRay"))->collider, ids[0]);
    EXPECT_FALSE(AlongX(Layers::Mask("UI")));
    EXPECT_FALSE(AlongX(Layers::kNothing));
    // Layers run from 0 to 31, one for each bit of the mask. A refused number leaves the collider
    // on the layer it had, here 0.
    EXPECT_FALSE(world.SetLayer(ids[2], 32));
    EXPECT_EQ(world.GetLayer(ids[2]), 0);
}

TEST_F(PhysicsWorldQueries, TriggersAndTheIgnoredColliderCanBeSkipped) {
    world.SetSensor(ids[0], true);
    // A sensor is hit by default; it is skipped only when the filter asks for
    // TriggerInteraction::Ignore.
    EXPECT_EQ(AlongX()->collider, ids[0]);
    EXPECT_EQ(AlongX(QueryFilter(Layers::kEverything, TriggerInteraction::Ignore))->collider, ids[1]);
    // The third argument names one collider to leave out, which lets a caster ignore its own shape
    // while everything else is still hit.
    EXPECT_EQ(AlongX(QueryFilter(Layers::kEverything, TriggerInteraction::Collide, ids[0]))->collider, ids[1]);
    world.SetSensor(ids[0], false);
    EXPECT_EQ(AlongX(QueryFilter(Layers::kEverything, TriggerInteraction::Ignore))->collider, ids[0]);
}

// Zero or NaN directions, lengths that are zero, negative or NaN, and a line between equal points
// all give an empty result. Such input has no usable direction or length, and it must not pass as
// an endless ray.
TEST_F(PhysicsWorldQueries, DegenerateRaysHitNothing) {
    EXPECT_FALSE(world.CastRay({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.CastRay({0, 0, 0}, {1, 0, 0}, 0.0f));
    EXPECT_FALSE(world.CastRay({0, 0, 0}, {1, 0, 0}, -1.0f));
    EXPECT_FALSE(world.CastRay({0, 0, 0}, {1, 0, 0}, std::nanf("")));
    EXPECT_FALSE(world.CastRay({0, 0, 0}, {std::nanf(""), 0, 0}));
    EXPECT_FALSE(world.LineCast({1, 1, 1}, {1, 1, 1}));
    EXPECT_FALSE(world.CastBall({0, 0, 0}, 0.2f, {0, 0, 0}));
}

TEST_F(PhysicsWorldQueries, RayStartingInsideAColliderPassesOutOfIt) {
    // Starts at the centre of the first box. That box is not reported at distance 0, nor by its
    // far face at 5.5; the next box's near face at 9.5 gives 4.5.
    const auto hit = world.CastRay({5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[1]);
    EXPECT_NEAR(hit->distance, 4.5f, kTol);
}

TEST_F(PhysicsWorldQueries, LineCastStopsAtItsEndPoint) {
    // Going down from 12, the middle box is met at its far side, 10.5. The box at 15 lies behind
    // the start.
    auto hit = world.LineCast({12, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ids[1]);
    ExpectNear(hit->point, {10.5f, 0, 0}, kTol, "point");
    EXPECT_NEAR(hit->distance, 1.5f, kTol);
    // The segment ends at 11, half a unit short of the box, so the end point acts as the length
    // limit.
    EXPECT_FALSE(world.LineCast({12, 0, 0}, {11, 0, 0}));
}

TEST(PhysicsWorldRange, InfiniteRayReachesFarCollidersPrecisely) {
    PhysicsWorld world;
    const ColliderId far = world.AddBox({10, 10, 10});
    world.SetPose(far, {0, 0, 20000});
    const auto hit = world.CastRay({0, 1, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    // The near face is at 20000 - 10. Neighbouring floats are about 0.002 apart at this size, so
    // 0.01 allows only a few steps of rounding.
    EXPECT_NEAR(hit->distance, 19990.0f, 0.01f);
    ExpectNear(hit->normal, {0, 0, -1}, kTol, "normal");
    EXPECT_FALSE(world.CastRay({0, 1, 0}, {0, 0, 1}, 19000.0f));
    EXPECT_FALSE(world.CastRay({0, 1, 0}, {0, 0, -1}));
    EXPECT_FALSE(PhysicsWorld().CastRay({0, 0, 0}, {1, 0, 0}));
}

// ---- sphere casts and overlaps ---------------------------------------------------------------

TEST(PhysicsWorldSphereCast, ReportsTravelContactPointAndNormal) {
    PhysicsWorld world;
    const ColliderId wall = world.AddBox({0.5f, 2, 2});
    world.SetPose(wall, {10, 0, 0});
    const ColliderId ball = world.AddSphere(1);
    world.SetPose(ball, {0, 0, 10});

    auto hit = world.CastBall({0, 0, 0}, 0.5f, {2, 0, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall);
    // The distance is how far the sphere's centre travels: the wall's face at 9.5 less the radius
    // of 0.5. The contact point lies on the wall, not at the centre.
    EXPECT_NEAR(hit->distance, 9.0f, kTol);
    ExpectNear(hit->point, {9.5f, 0, 0}, kTol, "point");
    ExpectNear(hit->normal, {-1, 0, 0}, kTol, "normal");

    // Off to the side by less than the radius: a ray misses, the sphere does not.
    EXPECT_FALSE(world.CastRay({0, 1.3f, 10}, {0, 0, -1}));
    hit = world.CastBall({0, 1.3f, 20}, 0.5f, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ball);
    // The surfaces touch when the centres are 1 + 0.5 = 1.5 apart. With 1.3 of that sideways,
    // sqrt(2.25 - 1.69) = 0.748 remains along z, so the sphere travels about 9.252.
    const float expected = 10.0f - std::sqrt(1.5f * 1.5f - 1.3f * 1.3f);
    EXPECT_NEAR(hit->distance, expected, kTol);
    // The normal points from the ball's centre to the cast sphere's centre at the moment of
    // contact.
    ExpectNear(hit->normal, glm::normalize(glm::vec3(0, 1.3f, 10.0f - expected)), 5e-3f, "normal");

    EXPECT_FALSE(world.CastBall({0, 0, 0}, 0.5f, {1, 0, 0}, 8.9f));
}

TEST(PhysicsWorldSphereCast, StartingInContactOnlyStopsWhenMovingInto) {
    PhysicsWorld world;
    const ColliderId wall = world.AddBox({0.5f, 2, 2});
    world.SetPose(wall, {0, 0, 0});
    // The sphere reaches x = -0.4 and the wall begins at -0.5, so they overlap by 0.1 from the
    // start. Moving in stops at once with distance 0, while moving away is free, which lets
    // something touching a wall leave it.
    auto into = world.CastBall({-0.9f, 0, 0}, 0.5f, {1, 0, 0}, 5);
    ASSERT_TRUE(into);
    EXPECT_NEAR(into->distance, 0.0f, kTol);
    EXPECT_FALSE(world.CastBall({-0.9f, 0, 0}, 0.5f, {-1, 0, 0}, 5));
}

TEST(PhysicsWorldOverlap, SphereOverlapGivesDepthAndWayOut) {
    PhysicsWorld world;
    const ColliderId floor = world.AddBox({5, 0.5f, 5}, 3);
    world.SetPose(floor, {0, -0.5f, 0});
    // Reaches the tested sphere too, so only its disabled state keeps it out of the results.
    const ColliderId hidden = world.AddBox({1, 1, 1});
    world.SetPose(hidden, {0, 0, 0});
    world.SetEnabled(hidden, false);

    const auto overlaps = world.FindInBall({1, 0.3f, 0}, 0.5f);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0].collider, floor);
    EXPECT_EQ(overlaps[0].userData, 3u);
    // The floor's top is at y = 0 and the sphere's lowest point at 0.3 - 0.5 = -0.2. Moving the
    // sphere by pushOut times depth would bring the two just into contact.
    EXPECT_NEAR(overlaps[0].depth, 0.2f, kTol);
    ExpectNear(overlaps[0].pushOut, {0, 1, 0}, kTol, "push out");
    EXPECT_TRUE(world.FindInBall({1, 0.6f, 0}, 0.5f).empty());
    EXPECT_TRUE(world.FindInBall({1, 0.3f, 0}, 0.5f, Layers::Mask("Water")).empty());
}

// ---- layer names -----------------------------------------------------------------------------

TEST(LayerMaskNames, BuiltInNamesMasksAndCustomLayers) {
    auto world = std::make_unique<World>();  // the layers a world names beyond the built-in ones are its own
    EXPECT_EQ(Layers::Of("Default"), 0);
    EXPECT_EQ(Layers::Of("TransparentFX"), 1);
    EXPECT_EQ(Layers::Of("Ignore CastRay"), 2);
    EXPECT_EQ(Layers::Of("Water"), 4);
    EXPECT_EQ(Layers::Of("UI"), 5);
    EXPECT_EQ(Layers::Of("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::Of(""), -1);
    // Bits 0 and 4 are set. An unknown name adds no bit, although Of returns -1 for it.
    EXPECT_EQ(Layers::Mask("Default", "Water", "NoSuchLayer"), 0b10001u);
    EXPECT_EQ(Layers::kDefaultRaycastLayers & Layers::LayerBit(2), 0u);
    EXPECT_EQ(Layers::kDefaultRaycastLayers | Layers::LayerBit(2), Layers::kEverything);

    EXPECT_FALSE(Layers::SetLayerName(4, "Lava"));  // built-in names stay
    EXPECT_FALSE(Layers::SetLayerName(32, "Lava"));
    ASSERT_TRUE(Layers::SetLayerName(31, "TestOnlyLayer"));
    EXPECT_EQ(Layers::Of("TestOnlyLayer"), 31);
    EXPECT_EQ(Layers::Mask("TestOnlyLayer"), 0x80000000u);
    EXPECT_FALSE(Layers::SetLayerName(30, "TestOnlyLayer"));  // one name, one layer
    {
        // While this second world lives, names are looked up in it; once it is destroyed the first
        // world's names are found again.
        World other;
        EXPECT_EQ(Layers::Of("TestOnlyLayer"), -1) << "another world does not see the name";
    }
    EXPECT_EQ(Layers::Of("TestOnlyLayer"), 31);
    EXPECT_TRUE(Layers::SetLayerName(31, ""));
    EXPECT_EQ(Layers::Of("TestOnlyLayer"), -1);
    world.reset();
    EXPECT_EQ(Layers::Of("Water"), 4) << "outside any world the built-in names still read";
}

TEST(LayerMaskNames, TopLayerBitWorksAsAFilter) {
    PhysicsWorld world;
    const ColliderId box = world.AddBox({1, 1, 1});
    world.SetPose(box, {5, 0, 0});
    world.SetLayer(box, 31);
    // Layer 31 uses the top bit of the 32-bit mask, where a mix-up of signed and unsigned values
    // would show. The complement must leave out just that layer.
    EXPECT_TRUE(world.CastRay({0, 0, 0}, {1, 0, 0}, 10, Layers::LayerBit(31)));
    EXPECT_FALSE(world.CastRay({0, 0, 0}, {1, 0, 0}, 10, ~Layers::LayerBit(31)));
}

}  // namespace
}  // namespace cw
