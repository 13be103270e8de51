/*
 * Drives Input with scripted steps and checks what it reports frame by frame. A step queued on the
 * scripted source is used up as the attached world ticks, and readings made after a tick come from
 * the sample that tick took. Input's calls are static and act on the current world, so the
 * fixture's world has to exist before a source is added. A test queues its steps first and then
 * alternates ticking and reading, because an edge such as Pressed lasts for a single frame.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace cw {
namespace {

// Saved bindings and scripts store these numbers.
static_assert(int(KeyCode::LeftShift) == 304 && int(KeyCode::Space) == 32 && int(KeyCode::Escape) == 27);
// Letter keys use the lower-case ASCII codes, so F is 102 just as 'f' is.
static_assert(int(KeyCode::F) == 102 && int(KeyCode::Z) == 122 && int(KeyCode::W) == 119 && int(KeyCode::A) == 97);
static_assert(int(KeyCode::UpArrow) == 273 && int(KeyCode::LeftArrow) == 276);

class InputTest : public ::testing::Test {
protected:
    // The log is drained last, so a test that counts lines does not see what the setup wrote.
    void SetUp() override {
        Input::AddSource(script);
        Input::Attach(world);
        Log::TakeLines();
    }

    void Frame() { world.Tick(1.0 / 60.0); }

    World world;
    // The test keeps this handle so that it can queue more steps, and ask how many frames are
    // left, after Input has been given the source.
    std::shared_ptr<ScriptedInputSource> script = std::make_shared<ScriptedInputSource>();
};

struct EdgeRow {
    bool down, held, up;
};

TEST_F(InputTest, AButtonGoesDownInTheFirstFrameIsHeldForTheStepAndComesUpAfter) {
    script->Hold({.buttons = {"Fire1"}}, 3);
    // A step of 3 frames is held in frames 0 to 2, gives its release edge in frame 3 and leaves
    // nothing in frame 4.
    const EdgeRow expected[] = {{true, true, false}, {false, true, false}, {false, true, false},
                                {false, false, true}, {false, false, false}};
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(Input::Pressed("Fire1"), expected[frame].down);
        EXPECT_EQ(Input::Held("Fire1"), expected[frame].held);
        EXPECT_EQ(Input::Released("Fire1"), expected[frame].up);
        EXPECT_FALSE(Input::Held("Zoom"));
    }
}

TEST_F(InputTest, TwoStepsInARowPressTheButtonTwiceWithoutReleasingBetween) {
    script->Hold({.buttons = {"Zoom"}}, 2);
    script->Hold({.buttons = {"Zoom"}}, 1);
    // Frame 2 begins the second step, so down is true again although frame 1 was still held. Up
    // waits for frame 3, when both steps are used up.
    const EdgeRow expected[] = {{true, true, false}, {false, true, false}, {true, true, false}, {false, false, true}};
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        SCOPED_TRACE(frame);
        EXPECT_EQ(Input::Pressed("Zoom"), expected[frame].down);
        EXPECT_EQ(Input::Held("Zoom"), expected[frame].held);
        EXPECT_EQ(Input::Released("Zoom"), expected[frame].up);
    }
}

TEST_F(InputTest, KeysHaveTheSameEdgesAndDriveTheirButtons) {
    script->Hold({.keys = {KeyCode::LeftShift, KeyCode::Space}}, 2);
    Frame();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::LeftShift));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::LeftShift));
    EXPECT_TRUE(Input::Pressed("Jump"));  // Space
    EXPECT_FALSE(Input::KeyHeld(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::KeyPressed(KeyCode::LeftShift));
    EXPECT_TRUE(Input::KeyHeld(KeyCode::LeftShift));
    EXPECT_TRUE(Input::Held("Jump"));
    Frame();
    EXPECT_FALSE(Input::KeyHeld(KeyCode::LeftShift));
    EXPECT_TRUE(Input::KeyReleased(KeyCode::LeftShift));
    EXPECT_TRUE(Input::Released("Jump"));
    Frame();
    EXPECT_FALSE(Input::KeyReleased(KeyCode::LeftShift));
}

TEST_F(InputTest, AxesReadThisFramesAmountAddUpAcrossSourcesAndMovementKeysClamp) {
    auto second = std::make_shared<ScriptedInputSource>();
    Input::AddSource(second);
    // The first frame reads 0.5 + 0.25 = 0.75. The second source then runs out, leaving 0.5, and
    // the third frame reads 0 because amounts do not carry over between frames.
    script->Hold({.axes = {{"Mouse X", 0.5f}, {"Mouse ScrollWheel", -0.1f}}}, 2);
    second->Hold({.axes = {{"Mouse X", 0.25f}}}, 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 0.75f);
    EXPECT_FLOAT_EQ(Input::Axis("Mouse ScrollWheel"), -0.1f);
    Frame();
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 0.5f);
    Frame();
    EXPECT_EQ(Input::Axis("Mouse X"), 0.0f);

    // The axis amount and the D key both push right, 0.6 + 1 = 1.6, and the reading is cut to 1.
    script->Hold({.axes = {{"Horizontal", 0.6f}}, .keys = {KeyCode::D, KeyCode::W}}, 1);
    script->Hold({.keys = {KeyCode::A, KeyCode::DownArrow}}, 1);
    // Opposite keys held together cancel to 0; neither one wins.
    script->Hold({.keys = {KeyCode::A, KeyCode::D}}, 1);
    Frame();
    EXPECT_EQ(Input::Axis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::Axis("Vertical"), 1.0f);
    Frame();
    EXPECT_EQ(Input::Axis("Horizontal"), -1.0f);
    EXPECT_EQ(Input::Axis("Vertical"), -1.0f);
    Frame();
    EXPECT_EQ(Input::Axis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownAxisOrButtonReadsNothingAndWarnsOnce) {
    script->Hold({.axes = {{"Mouse Z", 3.0f}}, .buttons = {"Fire2"}}, 1);
    Frame();
    // The script does supply these names, yet reads give 0 and false. Fire2 is asked for six times
    // here and must still produce one warning.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::Axis("Mouse Z"), 0.0f);
        EXPECT_FALSE(Input::Held("Fire2"));
        EXPECT_FALSE(Input::Pressed("Fire2"));
    }
    const auto lines = Log::TakeLines();
    const auto mentions = [&](const char* name) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(name) != std::string::npos; });
    };
    EXPECT_EQ(mentions("'Mouse Z'"), 1);
    EXPECT_EQ(mentions("'Fire2'"), 1);
}

// A device source reports a click that was pressed and released between two samples.
struct TapSource : InputSource {
    bool tap = false;
    void Sample(InputSample& out) override {
        if (tap) out.buttonsPressed.insert("Fire1");
        // Clearing the flag makes the tap last for one sample, which lets the next frame show the
        // release.
        tap = false;
    }
};

TEST_F(InputTest, AClickReleasedWithinOneFrameStillCountsOnceAndComesUpNextFrame) {
    auto device = std::make_shared<TapSource>();
    Input::AddSource(device);
    device->tap = true;
    Frame();
    EXPECT_TRUE(Input::Pressed("Fire1"));
    EXPECT_TRUE(Input::Held("Fire1"));
    EXPECT_FALSE(Input::Released("Fire1"));
    Frame();
    EXPECT_FALSE(Input::Held("Fire1"));
    EXPECT_TRUE(Input::Released("Fire1"));
}

TEST_F(InputTest, DetachStopsSamplingAndAttachingTwiceSamplesOnce) {
    script->Hold({.buttons = {"Jump"}}, 5);
    // SetUp has attached this world already. If the second call added another sampling, one frame
    // would use up two of the 5 frames and leave 3 instead of 4.
    Input::Attach(world);
    Frame();
    EXPECT_EQ(script->GetPendingFrames(), 4);
    Input::Detach(world);
    EXPECT_FALSE(Input::IsAttached(world));
    Frame();
    EXPECT_EQ(script->GetPendingFrames(), 4);
    EXPECT_TRUE(Input::Pressed("Jump"));  // still the last sample
}

TEST_F(InputTest, EachWorldHasItsOwnSourcesAndSample) {
    script->Hold({.buttons = {"Jump"}}, 5);
    Frame();
    {
        World other;  // current while it lives
        Input::Attach(other);
        EXPECT_FALSE(Input::Held("Jump"));
        other.Tick(1.0 / 60.0);
        EXPECT_FALSE(Input::Held("Jump"));
        EXPECT_EQ(script->GetPendingFrames(), 4);  // the other world does not sample this source
    }
    // With the inner world gone, Input reads the fixture's world again, whose last sample still
    // holds Jump.
    EXPECT_TRUE(Input::Held("Jump"));
    Frame();
    EXPECT_EQ(script->GetPendingFrames(), 3);
}

}  // namespace
}  // namespace cw
