// The failure screen's countdown: it empties over five seconds of game time, raises Radial once,
// and can be stopped and restarted.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/level/LeveFailWaitRadial.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// Runs the countdown in a small world of its own and checks the ring's fill and the Radial event
// against simulated time. SetUp wires a hidden screen and shows it last, because showing it is
// what starts the countdown; RunFor then ticks the world in sixtieths of a second. The fixture's
// own subscriber records how often and when the event came. Radial is reached through the class,
// so subscribers belong to the type and not to one countdown.
class LeveFailWaitRadialTest : public ::testing::Test {
protected:
    void SetUp() override {
        token = LeveFailWaitRadial::Radial->Subscribe([this] {
            ++raised;
            raisedAt = Time::GameTime();
        });
        screen = world.CreateObject("LevelFailed");
        screen->SetShown(false);
        ring = world.CreateObject("Radial", screen)->AddComponent<Image>();
        countdown = screen->AddComponent<LeveFailWaitRadial>();
        countdown->radial = ring;
        screen->SetShown(true);
    }
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 2.5 s gives 150 frames and 5.1 s gives
        // 306.
        const int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }

    World world;
    SceneObject* screen = nullptr;
    Image* ring = nullptr;
    LeveFailWaitRadial* countdown = nullptr;
    int token = 0;
    int raised = 0;
    double raisedAt = -1;
};

TEST_F(LeveFailWaitRadialTest, EmptiesInFiveSecondsAndRaisesOnce) {
    EXPECT_EQ(ring->GetFillAmount(), 1.0f);
    RunFor(2.5);
    EXPECT_NEAR(ring->GetFillAmount(), 0.5f, 0.01f);
    // This stops at 4.9 s, just short of the end; the 0.2 s after it cross the five-second mark.
    RunFor(2.4);
    EXPECT_EQ(raised, 0);
    RunFor(0.2);
    EXPECT_EQ(raised, 1);
    EXPECT_NEAR(raisedAt, 5.0, 0.05);
    EXPECT_EQ(ring->GetFillAmount(), 0.0f);
    RunFor(3);
    EXPECT_EQ(raised, 1) << "an emptied radial stays empty and silent";
}

TEST_F(LeveFailWaitRadialTest, StopPreventsTheEventAndRefillsTheHiddenRadial) {
    RunFor(3);
    countdown->Stop();
    EXPECT_FALSE(ring->GetSceneObject().IsActiveFlag());
    EXPECT_EQ(ring->GetFillAmount(), 1.0f);
    RunFor(5);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(ring->GetFillAmount(), 1.0f);

    // Shown again, the screen restarts the countdown from a full, visible radial.
    screen->SetShown(false);
    screen->SetShown(true);
    EXPECT_TRUE(ring->GetSceneObject().IsActiveFlag());
    RunFor(5.1);
    EXPECT_EQ(raised, 1);
}

TEST_F(LeveFailWaitRadialTest, RunsOnGameTime) {
    Time::SetTimeScale(0.0000001f);
    // At this scale ten seconds of ticks are a millionth of a second of game time, so the ring
    // loses about 0.0000002 of its fill.
    RunFor(10);
    EXPECT_GT(ring->GetFillAmount(), 0.999f);
    EXPECT_EQ(raised, 0);
}

TEST_F(LeveFailWaitRadialTest, SubscribersAreCalledInOrderAndCanLeave) {
    std::vector<int> calls;
    const int a = LeveFailWaitRadial::Radial->Subscribe([&] { calls.push_back(1); });
    LeveFailWaitRadial::Radial->Subscribe([&] { calls.push_back(2); });
    LeveFailWaitRadial::Radial->Unsubscribe(token);
    LeveFailWaitRadial::Radial->Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(raised, 0);

    // Raising the event by hand did not end the countdown, so its own raise still follows and adds
    // a single 2.
    LeveFailWaitRadial::Radial->Unsubscribe(a);
    RunFor(5.1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));

    // With nobody listening the countdown simply ends.
    LeveFailWaitRadial::Radial->Clear();
    screen->SetShown(false);
    screen->SetShown(true);
    RunFor(5.1);
    EXPECT_EQ(ring->GetFillAmount(), 0.0f);
}

}  // namespace
}  // namespace cw
