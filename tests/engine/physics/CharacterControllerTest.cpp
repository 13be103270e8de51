// The character controller on a scene object: moves its transform through the level's colliders,
// lands and stays grounded, climbs low steps, stops at walls, and is itself something rays hit.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace cw {
namespace {

constexpr glm::vec3 kGravityStep{0, -0.2f, 0};  // per frame, as velocity x dt would give

// A wide floor whose top is y = 0, and a character standing above it.
class CharacterControllerTest : public ::testing::Test {
protected:
    // The floor box is 1 thick and centred at -0.5, which puts its top at 0. The player's position
    // is at its feet, so a resting height can be compared with the floor directly.
    CharacterControllerTest() {
        Block("Floor", {0, -0.5f, 0}, {100, 1, 100});
        player = world.CreateObject("Player");
        player->GetTransform().SetPosition({0, 3, 0});
        controller = player->AddComponent<CharacterController>();
    }

    // Takes the centre and the full size, so a block standing on the floor needs a y of half its
    // height.
    BoxCollider* Block(const char* name, const glm::vec3& at, const glm::vec3& size) {
        SceneObject* o = world.CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    // Frames of walking: the motion across plus gravity each frame; the last frame's flags.
    CollisionFlags Walk(const glm::vec3& perFrame, int frames) {
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < frames; ++i) {
            // The controller moves before the world ticks, so the flags returned belong to the
            // last Move and not to the tick after it.
            flags = controller->Move(perFrame + kGravityStep);
            world.Tick(1.0 / 60);
        }
        return flags;
    }

    glm::vec3 Position() const { return player->GetTransform().GetPosition(); }

    World world;
    // The world owns both objects. A test that destroys the player must set both pointers again
    // before it calls Walk or Position.
    SceneObject* player = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, FallsOntoTheFloorAndStaysGrounded) {
    EXPECT_FALSE(controller->IsGrounded());
    // Three frames fall 0.6, from 3 to 2.4. The next 30 could cover 6, well beyond what is left,
    // so the landing falls within them.
    Walk({0, 0, 0}, 3);
    EXPECT_FALSE(controller->IsGrounded()) << "still in the air";
    const CollisionFlags flags = Walk({0, 0, 0}, 30);
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, controller->contactMargin, 0.02f) << "resting on the floor, the skin apart";
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f);
}

TEST_F(CharacterControllerTest, ClimbsAStepBelowStepOffsetAndStopsAtATallerOne) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case c : {Case{0.25f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.stepHeight);
        // The case before may have left the player on top of its step, so each case starts again
        // from just above the floor.
        player->GetTransform().SetPosition({0, 0.5f, 0});
        BoxCollider* step = Block("Step", {3.5f, c.stepHeight / 2, 0}, {3, c.stepHeight, 6});  // from x = 2
        Walk({0, 0, 0}, 10);
        ASSERT_TRUE(controller->IsGrounded());

        // 40 frames ask for 4 units across. A climber ends near x = 4, over a step that reaches
        // from 2 to 5, while a blocked one stops a radius short of 2.
        const CollisionFlags flags = Walk({0.1f, 0, 0}, 40);
        if (c.climbs) {
            EXPECT_GT(Position().x, 2.5f);
            EXPECT_NEAR(Position().y, c.stepHeight + controller->contactMargin, 0.03f);
            EXPECT_TRUE(controller->IsGrounded());
        } else {
            EXPECT_LT(Position().x, 2.0f - controller->radius + 1e-3f);
            EXPECT_NEAR(Position().y, controller->contactMargin, 0.03f);
            EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
        }
        // The next case builds its step in the same place, so this one has to be gone at once and
        // not at the end of a frame.
        world.DestroyImmediate(&step->GetSceneObject());
    }
}

TEST_F(CharacterControllerTest, AWallStopsItAndItSlidesAlongIt) {
    Block("Wall", {3.5f, 2, 0}, {1, 4, 20});  // its near face at x = 3
    Walk({0, 0, 0}, 20);
    // The motion asks for 6 across and 3 along the wall. The first part is cut off at the face,
    // and the second must survive nearly whole.
    const CollisionFlags flags = Walk({0.1f, 0, 0.05f}, 60);
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_LE(Position().x, 3.0f - controller->radius);
    // The lower bound shows that it really reached the wall: it rests about a contact margin away
    // from the face, not somewhere short of it.
    EXPECT_GT(Position().x, 3.0f - controller->radius - controller->contactMargin - 0.02f);
    EXPECT_GT(Position().z, 2.5f) << "the part of the move along the wall goes on";
}

TEST_F(CharacterControllerTest, ItsCapsuleIsAColliderOthersHitAndFollowsItsMoves) {
    Walk({0, 0, 0}, 30);
    RayHitInfo hit;
    // The ray runs at height 1 through the middle of the capsule, so it meets the side one radius
    // before the axis. From x = -5 that is 5 minus the radius, and 7 minus the radius after the
    // move by 2.
    ASSERT_TRUE(Physics::CastRay({-5, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, controller);
    EXPECT_EQ(hit.sceneObject, player);
    EXPECT_NEAR(hit.distance, 5.0f - controller->radius, 1e-2f);

    controller->Move({2, 0, 0});  // no world.Tick: the next query must see it
    ASSERT_TRUE(Physics::CastRay({-5, 1, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.0f - controller->radius, 1e-2f);

    player->SetShown(false);
    EXPECT_FALSE(Physics::CastRay({-5, 1, 0}, {1, 0, 0}));
    EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(Position().x, 2.0f, 1e-3f) << "a hidden character does not move";
}

TEST_F(CharacterControllerTest, TwoCharactersBlockEachOther) {
    SceneObject* other = world.CreateObject("Guard");
    other->GetTransform().SetPosition({3, 0.1f, 0});
    other->AddComponent<CharacterController>();
    Walk({0, 0, 0}, 30);
    // The walk asks for 5 units, enough to pass the guard at x = 3. Two capsules touch when their
    // axes are two radii apart, which sets the limit below.
    Walk({0.1f, 0, 0}, 50);
    EXPECT_LT(Position().x, 3.0f - 2 * controller->radius + 1e-3f);
    EXPECT_GT(Position().x, 1.5f);
}

TEST_F(CharacterControllerTest, BadSettingsStillKeepItOutOfFloorsAndWalls) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // A pointer to member lets one table spoil a different setting in each row.
        float CharacterController::*field;
        float value;
        // The radius expected to be in effect once the bad value is replaced, used to work out how
        // near the wall the character may come. A radius of zero or less gives 0.01, and NaN gives
        // 0.5.
        float radiusInUse;
    };
    const Case cases[] = {
        {"contactMargin -1", &CharacterController::contactMargin, -1.0f, 0.5f},
        {"contactMargin inf", &CharacterController::contactMargin, kInf, 0.5f},
        {"radius -1", &CharacterController::radius, -1.0f, 0.01f},
        {"radius 0", &CharacterController::radius, 0.0f, 0.01f},
        {"radius NaN", &CharacterController::radius, kNaN, 0.5f},
        {"height -3", &CharacterController::height, -3.0f, 0.5f},
        {"height NaN", &CharacterController::height, kNaN, 0.5f},
    };
    constexpr float kWallFace = 2.5f;
    Block("Wall", {kWallFace + 0.5f, 2, 0}, {1, 4, 20});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player per case keeps the bad value of one row from reaching the next, and gives
        // the once-only warning a fresh controller to count for.
        world.DestroyImmediate(player);
        player = world.CreateObject("Player");
        player->GetTransform().SetPosition({0, 3, 0});
        controller = player->AddComponent<CharacterController>();
        controller->*c.field = c.value;
        Log::TakeLines();

        // 120 frames ask for 12 across and 24 down, far more than the distance to the wall or the
        // floor, so a motor that let go of either would show it.
        Walk({0.1f, 0, 0}, 120);
        EXPECT_GE(Position().y, -1e-3f) << "sank into the floor";
        EXPECT_LE(Position().x, kWallFace - c.radiusInUse + 1e-3f) << "went into the wall";
        EXPECT_TRUE(controller->IsGrounded());
        const std::vector<std::string> lines = Log::TakeLines();
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.find("'Player'") != std::string::npos; }),
                  1)
            << "one warning for the controller, not one a frame";
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.find("PhysicsWorld") != std::string::npos; }),
                  0)
            << "the capsule is not rebuilt with the bad value";
    }
}

}  // namespace
}  // namespace cw
