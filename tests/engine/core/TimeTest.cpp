// The clocks of a frame: the game step is the real step, capped, times the time scale; the real
// clock ignores the scale; OnPhysicsStep runs once per whole fixed step of game time, capped per frame.
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"

namespace cw::coretest {
namespace {

TEST(Time, GameStepIsTheCappedRealStepTimesTheScaleAndRealTimeIgnoresTheScale) {
    for (const float scale : {1.0f, 0.0f, 0.0000001f}) {
        SCOPED_TRACE(scale);
        World world;
        Time::SetTimeScale(scale);
        EXPECT_FLOAT_EQ(Time::GetTimeScale(), scale);
        for (int i = 0; i < 10; ++i) world.Tick(0.1);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f * scale);
        EXPECT_FLOAT_EQ(Time::RealDeltaTime(), 0.1f);
        world.Tick(1.0);  // a long frame counts as a third of a second of game time
        EXPECT_FLOAT_EQ(Time::DeltaTime(), (1.0f / 3.0f) * scale);
        EXPECT_FLOAT_EQ(Time::RealDeltaTime(), 1.0f);
        EXPECT_NEAR(Time::GameTime(), (1.0 + 1.0 / 3.0) * scale, 1e-6 * (1.0 + scale));
        EXPECT_DOUBLE_EQ(Time::RealTime(), 2.0);
        EXPECT_EQ(Time::FrameCount(), 11);
    }
}

TEST(Time, ANegativeOrNonNumericScaleIsRefusedAndStopsGameTime) {
    World world;
    Log::TakeLines();
    for (const float bad : {-1.0f, -0.0001f, std::numeric_limits<float>::quiet_NaN()}) {
        Time::SetTimeScale(0.5f);
        Time::SetTimeScale(bad);
        EXPECT_EQ(Time::GetTimeScale(), 0.0f) << bad;
        EXPECT_TRUE(LoggedSince("refused")) << bad;
    }
    const double before = Time::GameTime();
    world.Tick(0.1);
    EXPECT_EQ(Time::GameTime(), before);
    EXPECT_DOUBLE_EQ(Time::RealTime(), 0.1);
}

TEST(Time, ANegativeRealStepCountsAsNothing) {
    World world;
    world.Tick(0.1);
    world.Tick(-5.0);
    EXPECT_DOUBLE_EQ(Time::RealTime(), 0.1);
    EXPECT_NEAR(Time::GameTime(), 0.1, 1e-6);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
}

struct FixedCase {
    double frameSeconds;
    int frames;
    float scale;
    int expectedSteps;
};

TEST(Time, FixedUpdateRunsOncePerWholeFixedStepOfGameTime) {
    const std::vector<FixedCase> cases{
        {0.01, 100, 1.0f, 50},      // two frames per step
        {0.02, 50, 1.0f, 50},       // one per frame
        {0.05, 20, 1.0f, 50},       // two or three per frame, the remainder carried over
        {1.0 / 60.0, 60, 1.0f, 50},
        {0.1, 10, 0.5f, 25},        // half speed, half the steps
        {0.02, 50, 0.0f, 0},        // paused
        {0.02, 1000, 0.0000001f, 0},
        {1.0, 1, 1.0f, 16},         // a long frame: a third of a second of game time
        {1.0 / 3.0, 1, 3.0f, kMaxFixedStepsPerFrame},  // one game second due, capped
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s x" << c.frames << " at scale " << c.scale);
        World world;
        auto* p = world.CreateObject("P")->AddComponent<CoreProbe>();
        world.Tick(0.0);  // start the probe without game time passing
        Time::SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) world.Tick(c.frameSeconds);
        EXPECT_EQ(p->fixedUpdates, c.expectedSteps);
        for (const float d : p->fixedDeltas) EXPECT_EQ(d, kFixedStep);
    }
}

TEST(Time, TheCapDropsTheBacklogInsteadOfCatchingUpLater) {
    World world;
    auto* p = world.CreateObject("P")->AddComponent<CoreProbe>();
    world.Tick(0.0);
    Time::SetTimeScale(10.0f);
    world.Tick(1.0 / 3.0);  // over three game seconds due
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 10; ++i) world.Tick(0.01);  // a tenth of a second: five steps
    EXPECT_LE(p->fixedUpdates, kMaxFixedStepsPerFrame + 6);
}

}  // namespace
}  // namespace cw::coretest
