/*
 * Moves an object along an L-shaped path of two 4 m legs by fixed ticks and checks its position,
 * heading and following flag. Because speed and frame time are constant, an expected position is
 * just frames x 0.5 m measured along the path. The cases cover stopping at the end, looping,
 * closing, resuming and points given relative to another object.
 */
#include "engine/anim/PathFollower.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace cw {
namespace {

// 2 m/s in frames of 0.25 s: half a metre a frame along (0,0,0) -> (0,0,4) -> (4,0,4).
class PathFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        walker = world.CreateObject("Walker");
        path = walker->AddComponent<PathFollower>();
        path->points = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
        path->speed = 2.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(0.25);
    }
    glm::vec3 Position() const { return walker->GetTransform().GetPosition(); }
    glm::vec3 Forward() const { return walker->GetTransform().Forward(); }

    World world;
    SceneObject* walker = nullptr;
    PathFollower* path = nullptr;
};

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    // Compares axis by axis; the tolerance absorbs the rounding that builds up over many ticks.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(PathFollowerTest, ReachesEachPointOnTimeFacingTheWayItGoesAndStopsAtTheEnd) {
    // Starts well off the path, so the next checks show that StartFollowing itself places and
    // turns the walker, before any tick.
    walker->GetTransform().SetPosition({9, 9, 9});
    path->StartFollowing();
    EXPECT_TRUE(Near(Position(), glm::vec3(0, 0, 0)));
    EXPECT_TRUE(Near(Forward(), glm::vec3(0, 0, 1)));
    Frames(7);
    EXPECT_TRUE(Near(Position(), glm::vec3(0, 0, 3.5f)));
    Frames(1);  // 2 s: the corner
    EXPECT_TRUE(Near(Position(), glm::vec3(0, 0, 4)));
    // On reaching the corner it already faces along the next leg, not the one just finished.
    EXPECT_TRUE(Near(Forward(), glm::vec3(1, 0, 0)));
    Frames(7);
    EXPECT_TRUE(path->IsFollowing());
    Frames(1);  // 4 s: the end
    EXPECT_TRUE(Near(Position(), glm::vec3(4, 0, 4)));
    EXPECT_FALSE(path->IsFollowing());
    Frames(4);
    EXPECT_TRUE(Near(Position(), glm::vec3(4, 0, 4)));
    EXPECT_TRUE(Near(Forward(), glm::vec3(1, 0, 0)));
}

TEST_F(PathFollowerTest, AtTheEndAClosedPathGoesRoundAnOpenOneTurnsBackUnlessItStops) {
    struct Row {
        bool loop, closed;
        int frames;
        glm::vec3 position;
        bool following;
    };
    // The closing leg (4,0,4) -> (0,0,0) is 5.657 m: a closed lap is 13.657 m, 27.3 frames.
    const Row rows[] = {
        {false, false, 20, {4, 0, 4}, false},
        {true, false, 20, {2, 0, 4}, true},
        {false, true, 30, {0, 0, 0}, false},
        {true, true, 30, {0, 0, 15.0f - 8.0f - 5.656854f}, true},
    };
    // Twenty frames are 10 m on the 8 m open path: it stops at the end, or when looping comes 2 m
    // back to (2,0,4). Thirty frames are 15 m: the closed path stops at its first point, or when
    // looping is 15 - 13.657 = 1.343 m into the next lap.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "loop " << row.loop << " closed " << row.closed);
        path->loop = row.loop;
        path->closed = row.closed;
        path->StopFollowing();
        path->StartFollowing();
        // Row order matters. A looping row can start at the first point because the row before it
        // ended at a standstill. A row that does not loop may start mid-path, so it first runs 40
        // frames, 20 m, which is longer than either path.
        if (!row.loop) {  // from a standstill at the end, a new start begins at the first point
            Frames(40);
            path->StartFollowing();
        }
        EXPECT_TRUE(Near(Position(), glm::vec3(0, 0, 0)));
        Frames(row.frames);
        EXPECT_TRUE(Near(Position(), row.position));
        EXPECT_EQ(path->IsFollowing(), row.following);
    }
}

TEST_F(PathFollowerTest, StopHoldsItWhereItIsAndStartGoesOnFromThere) {
    path->StartFollowing();
    Frames(2);
    path->StopFollowing();
    EXPECT_FALSE(path->IsFollowing());
    Frames(4);
    EXPECT_TRUE(Near(Position(), glm::vec3(0, 0, 1)));
    path->StartFollowing();
    // One more step of 0.5 m from the held 1 m; a restart from the first point would give 0.5
    // instead.
    Frames(1);
    EXPECT_TRUE(Near(Position(), glm::vec3(0, 0, 1.5f)));
}

TEST_F(PathFollowerTest, PointsFollowTheirReferenceAndPlayOnStartStartsOnTheFirstFrame) {
    SceneObject* street = world.CreateObject("Street");
    street->GetTransform().SetPosition({10, 0, 0});
    street->GetTransform().SetEulerAngles({0, 90, 0});  // the street's +Z is the world's +X
    SceneObject* walker2 = world.CreateObject("Walker2");
    auto* p = walker2->AddComponent<PathFollower>();
    p->points = {{0, 0, 0}, {0, 0, 4}};
    // The points are now local to the street: 0.5 m along its +Z from (10,0,0) is (10.5,0,0) in
    // the world.
    p->reference = street;
    p->playOnStart = true;
    // This single tick both starts the path and moves a full step along it.
    world.Tick(0.25);
    EXPECT_TRUE(p->IsFollowing());
    EXPECT_TRUE(Near(walker2->GetTransform().GetPosition(), glm::vec3(10.5f, 0, 0)));
    EXPECT_TRUE(Near(walker2->GetTransform().Forward(), glm::vec3(1, 0, 0)));
}

}  // namespace
}  // namespace cw
