/*
 * Tests CharacterMotor directly against a PhysicsWorld, with no scene objects between them. Move
 * takes a start position and a motion and returns the position reached with its collision flags;
 * the caller carries that position into the next call. The motor itself remembers whether it
 * stands on ground, and that decides whether a low step is climbed. For this reason most walks
 * here begin by settling on the floor.
 */
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace cw {
namespace {

// A large floor whose top is y = 0, and a character standing on it at the origin.
class CharacterMotorTest : public ::testing::Test {
protected:
    // Serves both as the motor's contact margin and as the gap expected at floors, walls and
    // ceilings.
    static constexpr float kSkin = 0.05f;
    static constexpr float kGravityStep = -0.1f;  // per frame, like velocity * dt

    void SetUp() override {
        const ColliderId floor = world.AddBox({50, 0.5f, 50});
        world.SetPose(floor, {0, -0.5f, 0});
        CharacterMotor::Settings s;
        s.radius = 0.4f;
        s.height = 1.8f;
        // Half the height, which puts the capsule's lowest point at the position passed to Move.
        // Positions in these tests are therefore the feet.
        s.center = {0, 0.9f, 0};
        s.stepHeight = 0.3f;
        s.maxSlope = 45.0f;
        s.contactMargin = kSkin;
        motor.SetSettings(s);
    }

    // Frames of walking: the given motion across plus a little gravity each frame.
    CharacterMoveResult Walk(glm::vec3& position, const glm::vec3& perFrame, int frames) {
        CharacterMoveResult last;
        for (int i = 0; i < frames; ++i) {
            last = motor.Move(world, position, perFrame + glm::vec3(0, kGravityStep, 0));
            // Carries the result forward. Without this each frame would start again from the same
            // place.
            position = last.position;
        }
        return last;
    }

    // Five small falls bring a character placed at y = 0 to its resting height and leave the motor
    // grounded.
    void Settle(glm::vec3& position) { Walk(position, glm::vec3(0.0f), 5); }

    // Takes half extents, unlike BoxCollider's full size. The default rotation is the identity, as
    // glm's quaternion constructor takes w first.
    ColliderId AddBox(const glm::vec3& halfExtents, const glm::vec3& at, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        const ColliderId id = world.AddBox(halfExtents);
        world.SetPose(id, at, rotation);
        return id;
    }

    // A ramp of the given angle whose surface rises along +x from (x0, 0).
    void AddRamp(float x0, float degrees) {
        const float a = glm::radians(degrees);
        const float halfLength = 5.0f, halfThickness = 0.5f;
        const glm::vec3 along(std::cos(a), std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
        // The box centre is found from the lower end of the top surface: half the length up the
        // slope, then half the thickness down into the box. For x0 = 2 and 20 degrees that is
        // about (6.87, 1.24, 0).
        AddBox({halfLength, halfThickness, 3}, glm::vec3(x0, 0, 0) + halfLength * along - halfThickness * normal,
               glm::angleAxis(a, glm::vec3(0, 0, 1)));
    }

    PhysicsWorld world;
    CharacterMotor motor;
};

TEST_F(CharacterMotorTest, FallsToTheFloorAndBecomesGrounded) {
    glm::vec3 position(0, 2, 0);
    auto result = motor.Move(world, position, {0, -0.5f, 0});
    EXPECT_NEAR(result.position.y, 1.5f, 1e-4f);
    EXPECT_EQ(result.flags, CollisionFlags::None);
    EXPECT_FALSE(motor.IsGrounded());

    position = result.position;
    // The floor is 1.5 below and the move asks for 5, so it must stop at the contact, not end at
    // the requested place.
    result = motor.Move(world, position, {0, -5, 0});
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Below));
    EXPECT_TRUE(motor.IsGrounded());
    // It rests a skin width above the floor, not in it and not floating higher.
    EXPECT_NEAR(result.position.y, kSkin, 0.01f);
    EXPECT_GE(result.position.y, kSkin * 0.5f);
    EXPECT_NEAR(motor.GetGroundNormal().y, 1.0f, 1e-3f);

    // Standing still under gravity stays put and grounded.
    position = result.position;
    result = Walk(position, glm::vec3(0.0f), 10);
    EXPECT_NEAR(result.position.y, kSkin, 0.01f);
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(CharacterMotorTest, StartingInsideTheFloorIsPushedOut) {
    // One call both lifts the character out of the floor and grounds it, even though the motion
    // itself points down.
    const auto result = motor.Move(world, {0, -0.3f, 0}, {0, -0.1f, 0});
    EXPECT_NEAR(result.position.y, kSkin, 0.01f);
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(CharacterMotorTest, StopsAtAWallAndSlidesAlongIt) {
    AddBox({0.5f, 2, 10}, {3, 2, 0});  // wall face at x = 2.5
    glm::vec3 position(0, 0, 0);
    Settle(position);

    // 30 frames ask for 6 units, but the capsule stops at 2.5 - 0.4 - 0.05 = 2.05.
    auto result = Walk(position, {0.2f, 0, 0}, 30);
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Below));
    EXPECT_NEAR(position.x, 2.5f - 0.4f - kSkin, 0.01f);
    EXPECT_NEAR(position.z, 0.0f, 1e-3f);

    // Pushing diagonally into it keeps the character at the wall while it slides sideways.
    result = Walk(position, {0.2f, 0, 0.2f}, 10);
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Sides));
    EXPECT_NEAR(position.x, 2.5f - 0.4f - kSkin, 0.01f);
    EXPECT_NEAR(position.z, 2.0f, 0.05f);
    EXPECT_NEAR(position.y, kSkin, 0.01f);
}

TEST_F(CharacterMotorTest, HitsItsHeadOnACeiling) {
    AddBox({5, 0.5f, 5}, {0, 2.5f, 0});  // underside at y = 2
    glm::vec3 position(0, 0, 0);
    Settle(position);
    // The head starts at 0.05 + 1.8 = 1.85 and may rise to 1.95, so about 0.1 of the requested 1
    // is used.
    const auto result = motor.Move(world, position, {0, 1, 0});
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Above));
    EXPECT_NEAR(result.position.y + 1.8f, 2.0f - kSkin, 0.01f);
}

struct StepCase {
    float height;
    bool climbs;
};

// Joins the motor fixture to a parameter, so each height runs as a test of its own with a fresh
// world and motor.
class CharacterStepTest : public CharacterMotorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterStepTest, ClimbsStepsUpToStepOffsetOnly) {
    const StepCase c = GetParam();
    AddBox({2, c.height / 2, 5}, {4, c.height / 2, 0});  // front edge at x = 2
    glm::vec3 position(0, 0, 0);
    Settle(position);
    const auto result = Walk(position, {0.1f, 0, 0}, 40);
    if (c.climbs) {
        EXPECT_NEAR(position.y, c.height + kSkin, 0.01f);
        // 40 frames of 0.1 make exactly 4, so climbing the edge must not cost forward motion.
        EXPECT_NEAR(position.x, 4.0f, 0.01f);
        EXPECT_TRUE(motor.IsGrounded());
    } else {
        EXPECT_NEAR(position.y, kSkin, 0.01f);
        EXPECT_LT(position.x, 2.0f - 0.4f);
        EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterStepTest,
                         ::testing::Values(StepCase{0.15f, true}, StepCase{0.28f, true}, StepCase{0.6f, false},
                                           StepCase{1.0f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // GoogleTest needs unique names made of letters and digits, so the
                             // height is written in whole hundredths: 0.28 becomes Height28.
                             return "Height" + std::to_string(int(info.param.height * 100));
                         });

TEST_F(CharacterMotorTest, StepsOnlyWhileWalkingOnTheGround) {
    AddBox({2, 0.125f, 5}, {4, 0.125f, 0});  // a 0.25 step, front edge at x = 2
    // Not yet grounded (no Move has touched the floor): the step is a wall.
    auto result = motor.Move(world, {1.0f, 0, 0}, {0.8f, 0, 0});
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Sides));
    EXPECT_LT(result.position.x, 1.7f);
    EXPECT_LT(result.position.y, 0.1f);

    // The same push once standing on the floor goes up onto it.
    glm::vec3 position = result.position;
    Settle(position);
    result = motor.Move(world, position, {0.8f, kGravityStep, 0});
    EXPECT_NEAR(result.position.y, 0.25f + kSkin, 0.01f);
}

TEST_F(CharacterMotorTest, WalksUpAGentleSlope) {
    AddRamp(2, 20);
    glm::vec3 position(0, 0, 0);
    Settle(position);
    // 6 units are asked for. At x = 5 the ramp surface is 3 x tan 20, about 1.09, above the floor,
    // which fits the bounds below.
    Walk(position, {0.1f, 0, 0}, 60);
    EXPECT_GT(position.x, 5.0f);
    EXPECT_GT(position.y, 1.0f);
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(CharacterMotorTest, DoesNotClimbASteepSlope) {
    // 60 degrees is beyond the maxSlope of 45, so the ramp has to act as a wall and report a side
    // contact.
    AddRamp(2, 60);
    glm::vec3 position(0, 0, 0);
    Settle(position);
    const auto result = Walk(position, {0.1f, 0, 0}, 60);
    EXPECT_LT(position.y, 0.15f);
    EXPECT_LT(position.x, 2.0f);
    EXPECT_TRUE(HasFlag(result.flags, CollisionFlags::Sides));
}

TEST_F(CharacterMotorTest, IsNotBlockedByItsOwnCollider) {
    const ColliderId own = world.AddCapsule(0.4f, 1.8f);
    world.SetPose(own, {0, 0.9f, 0});
    // The capsule overlaps the character and stays at the origin while it walks away. Unless the
    // motor is told to skip it, the walk would begin inside an obstacle.
    motor.SetSelfCollider(own);
    glm::vec3 position(0, 0, 0);
    Settle(position);
    Walk(position, {0.1f, 0, 0}, 10);
    EXPECT_NEAR(position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(position.y, kSkin, 0.01f);
}

TEST_F(CharacterMotorTest, TriggersDoNotBlock) {
    const ColliderId zone = AddBox({0.5f, 2, 2}, {2, 1, 0});
    world.SetSensor(zone, true);
    glm::vec3 position(0, 0, 0);
    Settle(position);
    // The zone spans x from 1.5 to 2.5, and 20 frames of 0.2 cross it for the full distance of 4.
    Walk(position, {0.2f, 0, 0}, 20);
    EXPECT_NEAR(position.x, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace cw
