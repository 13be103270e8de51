// The frame cap: how long the loop waits after each frame, and which cap a window run keeps to.
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/GameLoop.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FramePacer, WaitsOutTheRestOfEachFrameAndNeverHurriesToCatchUp) {
    FramePacer pacer(50.0);  // 20 ms a frame
    ASSERT_TRUE(pacer.IsLimited());
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.FrameDone(t0), milliseconds(20));
    // Woke at 20 ms, the frame took 5 ms: 15 ms to the next one, due at 40 ms.
    EXPECT_EQ(pacer.FrameDone(t0 + milliseconds(25)), milliseconds(15));
    // A frame that ends 4 ms after its successor was due waits nothing; the one after is due on
    // the old schedule (80 ms), so the time is made up within one frame.
    EXPECT_EQ(pacer.FrameDone(t0 + milliseconds(64)), Clock::duration::zero());
    EXPECT_EQ(pacer.FrameDone(t0 + milliseconds(70)), milliseconds(10));
    // A stall of half a second: no burst of frames after it, the schedule starts again from now.
    EXPECT_EQ(pacer.FrameDone(t0 + milliseconds(600)), Clock::duration::zero());
    EXPECT_EQ(pacer.FrameDone(t0 + milliseconds(601)), milliseconds(19));
}

TEST(FramePacer, ARateOfZeroOrLessSetsNoLimit) {
    for (double rate : {0.0, -5.0}) {
        FramePacer pacer(rate);
        EXPECT_FALSE(pacer.IsLimited());
        EXPECT_EQ(pacer.FrameDone(Clock::time_point{} + microseconds(1)), Clock::duration::zero());
    }
    EXPECT_DOUBLE_EQ(FramePacer(60.0).GetFramesPerSecond(), 60.0);
}

TEST(FramePacer, AWindowWithoutVsyncKeepsToTheDisplaysRefreshAndFpsOverridesIt) {
    struct Row {
        std::optional<int> fps;
        bool fixedStep;
        bool vsync;
        int refresh;
        int cap;
        int frameCap = 0;          // the game's (the settings'), 0 for none
        bool vsyncWanted = true;   // the settings' vsync
    };
    const Row rows[] = {
        {{}, false, false, 75, 75},    // swaps do not wait: the display's rate
        {{}, false, false, 0, 60},     // the system does not say: 60
        {{}, false, true, 144, 0},     // vsync paces it
        {{}, true, false, 60, 0},      // a fixed-step run (screenshots) goes as fast as it can
        {30, false, true, 60, 30},     // --fps holds in every case
        {240, true, false, 60, 240},
        {{}, false, true, 60, 144, 144},         // the settings' cap holds over vsync
        {30, false, false, 60, 120, 120},        // a cap the player chose wins over the run's --fps
        {{}, true, false, 60, 60, 60},           // and over a fixed step
        {{}, false, false, 75, 0, 0, false},     // vsync off and no cap, as the player asked: unlimited
        {{}, false, false, 75, 75, 0, true},     // vsync asked for but refused: the display's rate
    };
    for (const Row& r : rows) {
        GameLoopOptions options;
        options.framesPerSecond = r.fps;
        if (r.fixedStep) options.fixedStep = 1.0 / 60.0;
        EXPECT_EQ(GameLoop::FrameRateCap(options, r.vsync, r.refresh, r.frameCap, r.vsyncWanted), r.cap)
            << "fps " << r.fps.value_or(0) << " fixed " << r.fixedStep << " vsync " << r.vsync << " refresh " << r.refresh
            << " frame cap " << r.frameCap << " vsync wanted " << r.vsyncWanted;
    }
}

}  // namespace
}  // namespace cw
