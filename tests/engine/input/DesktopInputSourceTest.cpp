// The desktop source fed SDL events directly (no window needed), read back through Input as the
// game reads it.
#include "engine/input/DesktopInputSource.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/OnScreenButton.h"
#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/services/AdsOverlayLayer.h"
#include "engine/services/AdsService.h"
#include "engine/services/InterstitialAd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cw {
namespace {

// Feeds hand-built SDL events into a desktop input source and checks what Input reports and what
// the UI does, with no window or device. The helpers build one event apiece. A test feeds a batch,
// starts a frame and then reads axes, buttons and keys, which change per frame, while focus and
// clicks follow while the events are handled. The fixtures build on one another: a bare source,
// then a canvas with one button, or a small menu for focus. Several tests check that a press goes
// either to the UI or to the game, not to both.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Shift is given as the modifier carried by the key event itself; no event for the Shift key is
// sent.
SDL_Event ShiftKey(SDL_Scancode code) {
    SDL_Event e = Key(SDL_KEYDOWN, code);
    e.key.keysym.mod = KMOD_LSHIFT;
    return e;
}
// The event starts zeroed and the copy stops one byte short of the buffer, so the text is
// terminated even when it is too long and gets cut.
SDL_Event Typed(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}
// The position is in window points with y down. A click's length is measured by the timestamps, so
// tests that depend on it set them on both press and release. The which value tells a real mouse
// from SDL's mouse copy of a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 ms, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = ms;
    e.button.which = which;
    return e;
}
SDL_Event MouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}
// The whole-notch field is cut towards zero while preciseY keeps the fraction. A flipped direction
// means the reported amount has the opposite sign, as with natural scrolling.
SDL_Event Wheel(float notches, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}
// Places and steps are fractions of the window, not points. The finger id is fixed so that a down,
// its motions and its up count as one touch.
SDL_Event Finger(Uint32 type, float x, float y, float dx = 0, float dy = 0, Uint32 ms = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    e.tfinger.timestamp = ms;
    return e;
}
// Scales -1..1 to SDL's signed 16-bit range, cutting the fraction: 1 gives 32767 and 0.1 gives
// 3276. Values outside -1..1 do not fit. The pad id is 3, the one the device test registers.
SDL_Event PadAxis(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value * 32767.0f);
    return e;
}
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 3;
    e.cbutton.button = Uint8(button);
    return e;
}

class DesktopInputSourceTest : public ::testing::Test {
protected:
    // The world member already exists here and is the current one, so the source joins that
    // world's input.
    void SetUp() override {
        Input::AddSource(source);
        Log::TakeLines();
    }
    // Events reach the source in the order given with no frame between them; what Input reports
    // for them is read after the next Frame.
    void Feed(const std::vector<SDL_Event>& events) {
        for (const auto& e : events) source->HandleEvent(e);
    }
    void Frame() { Input::BeginFrame(); }

    World world;  // the input, UI and screen the source feeds
    std::shared_ptr<DesktopInputSource> source = std::make_shared<DesktopInputSource>();
};

// Each row: the events of one frame, and what the game reads in that frame.
struct KeyRow {
    const char* what;
    std::vector<SDL_Event> events;
    std::function<bool()> reads;
};

TEST_F(DesktopInputSourceTest, KeysDriveTheNamedAxesButtonsAndKeys) {
    // Opposite keys add up: S gives -1 and Up gives +1, so the axis reads 0. A tap shorter than a
    // frame must still be seen as a press, and a repeat alone must not hold the button, as no
    // first press came before it.
    const KeyRow rows[] = {
        {"W walks forward", {Key(SDL_KEYDOWN, SDL_SCANCODE_W)}, [] { return Input::Axis("Vertical") == 1.0f; }},
        {"S and Up cancel out", {Key(SDL_KEYDOWN, SDL_SCANCODE_S), Key(SDL_KEYDOWN, SDL_SCANCODE_UP)},
         [] { return Input::Axis("Vertical") == 0.0f; }},
        {"A walks left", {Key(SDL_KEYDOWN, SDL_SCANCODE_A)}, [] { return Input::Axis("Horizontal") == -1.0f; }},
        {"Right arrow walks right", {Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)}, [] { return Input::Axis("Horizontal") == 1.0f; }},
        {"Space jumps", {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)}, [] { return Input::Pressed("Jump"); }},
        {"F fires", {Key(SDL_KEYDOWN, SDL_SCANCODE_F)}, [] { return Input::Pressed("Fire1") && Input::Held("Fire1"); }},
        {"Z zooms", {Key(SDL_KEYDOWN, SDL_SCANCODE_Z)}, [] { return Input::Pressed("Zoom"); }},
        {"left Shift is held", {Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT)}, [] { return Input::KeyHeld(KeyCode::LeftShift); }},
        {"Escape is a key", {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)}, [] { return Input::KeyPressed(KeyCode::Escape); }},
        {"F tapped between two frames still fires", {Key(SDL_KEYDOWN, SDL_SCANCODE_F), Key(SDL_KEYUP, SDL_SCANCODE_F)},
         [] { return Input::Pressed("Fire1"); }},
        {"a key repeat is no new press", {Key(SDL_KEYDOWN, SDL_SCANCODE_F, true)}, [] { return !Input::Held("Fire1"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        World rowWorld;  // each row from a fresh input: nothing held from the row before
        // Registered only after rowWorld has become the current world, so it joins that world's
        // input. The member is replaced too, because Feed sends to it.
        Input::AddSource(source = std::make_shared<DesktopInputSource>());
        Feed(row.events);
        Frame();
        EXPECT_TRUE(row.reads());
    }
}

TEST_F(DesktopInputSourceTest, AnyKeyClickTouchOrPadButtonIsAPressButMovesAndRepeatsAreNot) {
    // Some rows have no named button or key, so the answer cannot be derived from the named ones.
    // The left click counts on its way down, although Fire1 waits for the release.
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        bool press;
    } rows[] = {
        {"a key of no button", {Key(SDL_KEYDOWN, SDL_SCANCODE_Q)}, true},
        {"a key the game has no name for", {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_5)}, true},
        {"a left click's press, before any Fire1", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, 10)}, true},
        {"the middle button", {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 400, 300, 10)}, true},
        {"a finger", {Finger(SDL_FINGERDOWN, 0.5f, 0.5f)}, true},
        {"a pad's X", {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)}, true},
        {"the right trigger", {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f)}, true},
        {"a key's repeat", {Key(SDL_KEYDOWN, SDL_SCANCODE_Q, true)}, false},
        {"a mouse move", {MouseMotion(430, 280, 30, -20)}, false},
        {"a release", {Key(SDL_KEYUP, SDL_SCANCODE_Q)}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        World rowWorld;
        Input::AddSource(source = std::make_shared<DesktopInputSource>());
        Feed(row.events);
        Frame();
        EXPECT_EQ(Input::GetAnyPressDown(), row.press);
        Frame();
        EXPECT_FALSE(Input::GetAnyPressDown()) << "a press counts in one frame only";
    }
}

TEST_F(DesktopInputSourceTest, AHeldKeyComesUpInTheFrameAfterItsRelease) {
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_Z)});
    Frame();
    // The first frame takes the press; this one, with no new event, still reads the button as held
    // but no longer as newly pressed.
    Frame();
    EXPECT_TRUE(Input::Held("Zoom"));
    EXPECT_FALSE(Input::Pressed("Zoom"));
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_Z)});
    Frame();
    EXPECT_TRUE(Input::Released("Zoom"));
    EXPECT_FALSE(Input::Held("Zoom"));
}

TEST_F(DesktopInputSourceTest, DraggingLooksPerFrameAndDoesNotFire) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, 1000), MouseMotion(430, 280, 30, -20),
          MouseMotion(450, 280, 20, 0)});
    Frame();
    // Right and up, at a tenth of a look unit per point.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 5.0f);
    // SDL's y grows downwards, so a step of -20 is a look up: 20 / 10 = 2. The two x steps add up
    // to 50, giving 5.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse Y"), 2.0f);
    EXPECT_FALSE(Input::Held("Fire1"));
    Frame();
    EXPECT_EQ(Input::Axis("Mouse X"), 0.0f) << "the amount is this frame's, not a total";
    // At 100 ms after the press this is quick enough for a click; the distance already travelled
    // is what rules one out.
    Feed({MouseMotion(451, 281, 1, 1), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 451, 281, 1100)});
    Frame();
    EXPECT_FALSE(Input::Pressed("Fire1")) << "a drag that ends quickly is still a drag";
    // Moving with no button held is no look.
    Feed({MouseMotion(500, 300, 49, 19)});
    Frame();
    EXPECT_EQ(Input::Axis("Mouse X"), 0.0f);
}

TEST_F(DesktopInputSourceTest, AShortStillPressFiresButALongOrMovedOneDoesNot) {
    struct Row {
        const char* what;
        int moveTo;
        Uint32 releaseMs;
        bool fires;
    };
    // Each release reports the starting point, so the last row shows that travel during the press
    // counts, not the distance between press and release. Two points of travel and 200 ms still
    // click; 20 points in 100 ms do not.
    const Row rows[] = {{"a click", 402, 1200, true},
                        {"held too long", 400, 1000 + DesktopInputSource::ClickMilliseconds + 50, false},
                        {"moved too far", 420, 1100, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, 1000),
              MouseMotion(row.moveTo, 300, row.moveTo - 400, 0),
              MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, row.releaseMs)});
        Frame();
        EXPECT_EQ(Input::Pressed("Fire1"), row.fires);
        // The click is known only at the release, so Fire1 goes down in that frame and comes up by
        // itself in the next.
        Frame();
        EXPECT_EQ(Input::Released("Fire1"), row.fires);
    }
}

// In each look mode a press that stays put fires once and a drag never does; with the pointer
// held the press fires as it goes down and the mouse's motion looks without a button.
TEST_F(DesktopInputSourceTest, ADragNeverFiresAndAPressDoesInEachLookMode) {
    struct Row {
        const char* what;
        bool wanted, byDragging;
        std::vector<SDL_Event> press;  // down (and moves): what fires on the way down
        bool firesOnDown;
        std::vector<SDL_Event> release;
        bool firesOnRelease;
        float lookX;  // over both frames
    };
    const auto down = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 300, 1000);
    const auto upStill = MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 300, 1100);
    const auto upMoved = MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 460, 300, 1100);
    const auto moved = MouseMotion(460, 300, 60, 0);
    // Sixty points give a look of 6.0. The touch row moves 0.05 of a window 1280 points wide,
    // which is 64 points, hence 6.4. A finger does not fire on the way down even with the pointer
    // held.
    const Row rows[] = {
        {"held: a press", true, false, {down}, true, {upStill}, false, 0.0f},
        {"held: a drag", true, false, {down, moved}, true, {upMoved}, false, 6.0f},
        {"held: moving without a button", true, false, {moved}, false, {}, false, 6.0f},
        {"by dragging: a press", true, true, {down}, false, {upStill}, true, 0.0f},
        {"by dragging: a drag", true, true, {down, moved}, false, {upMoved}, false, 6.0f},
        {"not in play: a drag", false, false, {down, moved}, false, {upMoved}, false, 6.0f},
        {"held, by touch: a moved press", true, false,
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, 0, 1000), Finger(SDL_FINGERMOTION, 0.55f, 0.5f, 0.05f, 0.0f)}, false,
         {Finger(SDL_FINGERUP, 0.55f, 0.5f, 0, 0, 1100)}, false, 6.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one world, so both settings are set again for each.
        Input::WantPointerHeld(row.wanted);
        Input::SetLookByDragging(row.byDragging);
        // Dragging wins: the pointer is held only when the game wants it and looking is not by
        // dragging.
        EXPECT_EQ(Input::IsPointerHeld(), row.wanted && !row.byDragging);
        Feed(row.press);
        Frame();
        EXPECT_EQ(Input::Pressed("Fire1"), row.firesOnDown);
        float look = Input::Axis("Mouse X");
        Feed(row.release);
        Frame();
        EXPECT_EQ(Input::Pressed("Fire1"), row.firesOnRelease);
        look += Input::Axis("Mouse X");
        EXPECT_FLOAT_EQ(look, row.lookX);
        // An idle frame lets a click fired on release come up before the next row begins.
        Frame();
    }
}

TEST_F(DesktopInputSourceTest, RightButtonZoomsWhileHeldAndTheWheelScrolls) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10, 0), Wheel(2.0f)});
    Frame();
    EXPECT_TRUE(Input::Pressed("Zoom"));
    // A notch counts 0.1: two notches give 0.2, and the single flipped one below gives -0.1.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse ScrollWheel"), 0.2f);
    Feed({Wheel(1.0f, true)});
    Frame();
    EXPECT_TRUE(Input::Held("Zoom"));
    EXPECT_FLOAT_EQ(Input::Axis("Mouse ScrollWheel"), -0.1f);
    Feed({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10, 50)});
    Frame();
    EXPECT_TRUE(Input::Released("Zoom"));
}

TEST_F(DesktopInputSourceTest, AFingerDragsAndTapsLikeTheMouseAndItsMouseCopyIsIgnored) {
    // Window and drawing have the same size, so a finger's 0.05 of the width is 50 points and
    // -0.02 of the height is 10 points up.
    source->SetPointerSpace(1000, 500, 1000, 500);
    // Finger positions are fractions of the window.
    Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, 0, 100), Finger(SDL_FINGERMOTION, 0.55f, 0.5f, 0.05f, -0.02f),
          // What SDL makes of the same touch for mouse-only programs.
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250, 100, SDL_TOUCH_MOUSEID),
          MouseMotion(550, 250, 50, -10, SDL_TOUCH_MOUSEID)});
    Frame();
    // Were SDL's mouse copy counted as well, these would read 10 and 2.
    EXPECT_FLOAT_EQ(Input::Axis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(Input::Axis("Mouse Y"), 1.0f);
    Feed({Finger(SDL_FINGERUP, 0.55f, 0.5f, 0, 0, 200)});
    Frame();
    EXPECT_FALSE(Input::Pressed("Fire1"));
    // Down and up come in one batch, 80 ms apart and without motion; the tap must not be lost
    // between frames.
    Feed({Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 0, 0, 300), Finger(SDL_FINGERUP, 0.2f, 0.2f, 0, 0, 380)});
    Frame();
    EXPECT_TRUE(Input::Pressed("Fire1"));
}

TEST_F(DesktopInputSourceTest, AGamepadLooksWalksFiresZoomsJumpsAndPauses) {
    // The source is told the frame's length before the frame starts, because stick looking is
    // speed times time.
    source->SetFrameSeconds(0.5);
    // Stick axes follow SDL's signs, with up negative, so -1 on the right stick is a look up.
    // Start is also read as Escape.
    Feed({PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f), PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, -1.0f),
          PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.1f),  // inside the dead zone
          PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f), PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)});
    Frame();
    // The right stick looks by time, not by events: full right and up for half a second.
    EXPECT_NEAR(Input::Axis("Mouse X"), DesktopInputSource::StickLookPerSecond * 0.5f, 1e-3);
    EXPECT_NEAR(Input::Axis("Mouse Y"), DesktopInputSource::StickLookPerSecond * 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(Input::Axis("Horizontal"), -1.0f);
    EXPECT_EQ(Input::Axis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::Pressed("Fire1"));
    EXPECT_TRUE(Input::Pressed("Jump"));
    EXPECT_TRUE(Input::KeyPressed(KeyCode::Escape));
    EXPECT_FALSE(Input::Held("Zoom"));

    // The right trigger eases from 1.0 to 0.9 but stays down, so the new axis event must not count
    // as a second press.
    Feed({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f), PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.8f)});
    Frame();
    EXPECT_TRUE(Input::Held("Fire1"));
    EXPECT_FALSE(Input::Pressed("Fire1")) << "a trigger held down is one press";
    EXPECT_TRUE(Input::Pressed("Zoom"));

    Feed({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f), PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START)});
    Frame();
    EXPECT_TRUE(Input::Released("Fire1"));
    EXPECT_TRUE(Input::KeyReleased(KeyCode::Escape));
}

TEST_F(DesktopInputSourceTest, TheDeviceInUseFollowsWhatWasUsedLastAndPadsComingAndGoing) {
    const auto removed = [](Sint32 id) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = id;
        return e;
    };
    Frame();
    EXPECT_FALSE(Input::GetDeviceInUse().pad);
    EXPECT_EQ(Input::GetPadCount(), 0);

    // Registers the pad by hand, as the test has no real controller; 3 is the id the pad helpers
    // put in their events.
    source->AddPad(3, PadFamily::Shapes);
    Frame();
    EXPECT_TRUE(Input::WasPadPlugged());
    EXPECT_EQ(Input::GetPadFamily(), PadFamily::Shapes) << "its marks are the pad's at once";
    EXPECT_FALSE(Input::GetDeviceInUse().pad) << "but the keys are in use until it is";
    source->AddPad(3, PadFamily::Shapes);  // told twice
    Frame();
    EXPECT_FALSE(Input::WasPadPlugged());
    EXPECT_EQ(Input::GetPadCount(), 1);

    // Each row: what was done, and whether a pad is in use after it.
    const std::vector<std::pair<std::vector<SDL_Event>, bool>> uses = {
        {{PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)}, true},
        {{Key(SDL_KEYDOWN, SDL_SCANCODE_W)}, false},
        {{PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.3f)}, false},  // a stick resting off-centre
        {{PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.9f)}, true},
        {{MouseMotion(5, 5, 1, 0)}, true},                    // a twitch of the mouse
        {{MouseMotion(50, 5, 40, 0)}, false},
        {{PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f)}, true},
        {{Finger(SDL_FINGERDOWN, 0.5f, 0.5f)}, false},
    };
    // The rows build on each other in one world: the slight stick offset must leave the keys in
    // use, and the one-point mouse twitch must leave the pad in use. The limit for a stick
    // therefore lies between 0.3 and 0.9, and for the mouse between 1 and 40 points.
    for (std::size_t i = 0; i < uses.size(); ++i) {
        Feed(uses[i].first);
        Frame();
        EXPECT_EQ(Input::GetDeviceInUse().pad, uses[i].second) << "row " << i;
    }
    Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)});
    Frame();
    EXPECT_EQ(Input::GetDeviceInUse(), (InputDevice{true, PadFamily::Shapes}));

    // Plugged and unplugged inside one frame: both are reported, and the count returns to 1.
    source->AddPad(4, PadFamily::LetteredRightA);
    Feed({removed(4)});
    Frame();
    EXPECT_TRUE(Input::WasPadPlugged());
    EXPECT_TRUE(Input::WasPadUnplugged());
    EXPECT_EQ(Input::GetPadCount(), 1);
    EXPECT_TRUE(Input::GetDeviceInUse().pad) << "one pad is still there";
    Feed({removed(9)});  // never known
    Frame();
    EXPECT_FALSE(Input::WasPadUnplugged());
    // Unlike the unknown id above, this is the last known pad, so its removal is reported and also
    // ends its use.
    Feed({removed(3)});
    Frame();
    EXPECT_TRUE(Input::WasPadUnplugged());
    EXPECT_EQ(Input::GetPadCount(), 0);
    EXPECT_FALSE(Input::GetDeviceInUse().pad) << "with the last pad gone the keys are in use again";
}

TEST_F(DesktopInputSourceTest, ReleaseAllLetsGoOfHeldKeysAndStopsALookDrag) {
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_W), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, 0)});
    Frame();
    // Neither the key nor the mouse button gets an up event in this test, so the source has to let
    // go by itself. Otherwise W would walk on and the next 50 points would look by 5.
    source->ReleaseAll();
    Feed({MouseMotion(60, 10, 50, 0)});
    Frame();
    EXPECT_EQ(Input::Axis("Vertical"), 0.0f);
    EXPECT_EQ(Input::Axis("Mouse X"), 0.0f);
}

// --- the pointer and the UI ---------------------------------------------------------------------

TEST_F(DesktopInputSourceTest, WindowPointsMapOntoTheDrawingWithYUp) {
    // The first pair is the window's size and the second the drawing's. Points scale by 854 / 1280
    // and 480 / 720, and y is flipped: window (640, 180) gives x 427 and y 480 - 120 = 360.
    source->SetPointerSpace(1280, 720, 854, 480);
    const glm::vec2 topLeft = source->ToDrawing(0, 0);
    const glm::vec2 bottomRight = source->ToDrawing(1280, 720);
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 480.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 854.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 0.0f);
    Feed({MouseMotion(640, 180, 0, 0)});
    // Hover follows the event at once, without a frame. It can be empty, so its presence is
    // asserted before it is read through.
    ASSERT_TRUE(source->GetHoverPoint());
    EXPECT_FLOAT_EQ(source->GetHoverPoint()->x, 427.0f);
    EXPECT_FLOAT_EQ(source->GetHoverPoint()->y, 360.0f);
    Feed({Finger(SDL_FINGERDOWN, 0.5f, 0.5f)});
    EXPECT_FALSE(source->GetHoverPoint()) << "a touch screen has no hover";
}

class DesktopInputUiTest : public DesktopInputSourceTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so that is called first; it registers the source
        // that the tests feed.
        DesktopInputSourceTest::SetUp();
        auto* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto* button = world.CreateObject("Button", canvas);
        auto* rect = button->AddComponent<UiRect>();
        // 200 x 100 at the bottom-left corner of the reference layout.
        rect->anchorFrom = rect->anchorTo = rect->origin = {0.0f, 0.0f};
        rect->sizeOverAnchors = {200.0f, 100.0f};
        button->AddComponent<Image>();
        button->AddComponent<Button>()->onPress.AddListener([this](const HandlerArg&) { ++clicks; });
        world.Tick(1.0 / 60.0);
        UiSystem::SetScreenSize(1280, 720);
        // A window of half the drawing's size: window point (50, 330) is drawing point (100, 60).
        source->SetPointerSpace(640, 360, 1280, 720);
    }
    int clicks = 0;
};

TEST_F(DesktopInputUiTest, APressOnAButtonClicksItAndNeitherFiresNorLooks) {
    // The release is at drawing (120, 60), still on the 200 x 100 button, so the small move
    // neither spoils the click nor becomes a look of 1.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 330, 0), MouseMotion(60, 330, 10, 0),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 330, 50)});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::Pressed("Fire1"));
    EXPECT_EQ(Input::Axis("Mouse X"), 0.0f);

    // The same press above the button (drawing y 200) is the game's: it fires, no click.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 260, 100),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 260, 150)});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::Pressed("Fire1"));

    // A look drag that ends over the button does not click it.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 260, 200), MouseMotion(50, 330, 0, 70),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 330, 250)});
    // The press decides who owns the gesture: it began above the button, so the release at drawing
    // (100, 60) still belongs to the game's drag.
    Frame();
    EXPECT_EQ(clicks, 1);
}

// The play screen's fire control: the named button is held while a finger holds the control,
// pressed once when it goes down (not again on release), and once for a click by the runner.
TEST_F(DesktopInputUiTest, AnOnScreenControlHoldsItsButtonWhilePressed) {
    auto* fire = world.CreateObject("FireButton", world.Find("Canvas"));
    auto* rect = fire->AddComponent<UiRect>();
    rect->anchorFrom = rect->anchorTo = rect->origin = {0.0f, 0.0f};
    // Places the control over x 400 to 500 and y 0 to 100, clear of the fixture's own button,
    // which ends at x 200.
    rect->offset = {400.0f, 0.0f};
    rect->sizeOverAnchors = {100.0f, 100.0f};
    fire->AddComponent<Image>();
    // The widget drives the input button by name, so the game reads it just as it reads a key or a
    // click.
    fire->AddComponent<OnScreenButton>()->button = "Fire1";
    world.Tick(1.0 / 60.0);

    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 225, 335, 0)});  // drawing (450, 50)
    Frame();
    EXPECT_TRUE(Input::Pressed("Fire1"));
    EXPECT_TRUE(Input::Held("Fire1"));
    Frame();
    EXPECT_FALSE(Input::Pressed("Fire1"));
    EXPECT_TRUE(Input::Held("Fire1")) << "held while the finger stays";
    // The finger stayed for 900 ms. How long it was down has no bearing here, and lifting it must
    // not count as a click that presses again.
    Feed({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 225, 335, 900)});
    Frame();
    EXPECT_FALSE(Input::Held("Fire1"));
    EXPECT_FALSE(Input::Pressed("Fire1")) << "the release fired a second shot";
    EXPECT_EQ(clicks, 0);

    // A click made through the UI has no pointer going down and up, so the control presses for one
    // frame and lets go by itself.
    ASSERT_TRUE(UiSystem::Click(*fire));
    Frame();
    EXPECT_TRUE(Input::Pressed("Fire1"));
    Frame();
    EXPECT_FALSE(Input::Held("Fire1"));
}

// A full-screen advert covers the game: keys, buttons and the pad do not reach it, so Escape
// cannot resume play behind the advert.
TEST_F(DesktopInputSourceTest, NothingReachesTheGameWhileAnAdvertIsOnScreen) {
    UiLayers::Add(std::make_shared<AdsOverlayLayer>());
    AdsConfig config;
    config.loadDelay = 0.1;
    AdsService::Instance().Reset(config);
    auto advert = std::make_shared<InterstitialAd>("cover-test");
    advert->LoadAd(AdRequest{});
    // Moves the advert service's clock past the 0.1 load delay, so the advert is ready before it
    // is shown.
    AdsService::Instance().AdvanceTime(0.2);
    advert->Show();
    AdsService::Instance().Flush();
    // Guards the test: the checks below mean something only while the advert is on screen.
    ASSERT_EQ(AdsService::Instance().OnScreen(), "interstitial");

    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), Key(SDL_KEYDOWN, SDL_SCANCODE_F), Key(SDL_KEYDOWN, SDL_SCANCODE_W),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10, 0), PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
          PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f), Wheel(2.0f)});
    Frame();
    EXPECT_FALSE(Input::KeyPressed(KeyCode::Escape));
    EXPECT_FALSE(Input::Pressed("Fire1"));
    EXPECT_FALSE(Input::Held("Zoom"));
    EXPECT_EQ(Input::Axis("Vertical"), 0.0f);
    EXPECT_EQ(Input::Axis("Mouse ScrollWheel"), 0.0f);

    AdsService::Instance().EndAdvert(false);
    AdsService::Instance().Flush();
    // No key was released in the meantime, so a press stored behind the advert would show up in
    // this frame.
    Frame();
    EXPECT_FALSE(Input::KeyPressed(KeyCode::Escape)) << "a press behind the advert was handed over afterwards";
}

// --- without a pointer: the focus -----------------------------------------------------------------

// A menu of two buttons side by side and a name field above them, in a 1280x720 drawing.
class DesktopInputFocusTest : public DesktopInputSourceTest {
protected:
    // Play covers x 300 to 500 and Quit 700 to 900, both at y 200 to 280. Name covers x 500 to 700
    // at y 500 to 580, centred between the two. The focus tests depend on these places.
    void SetUp() override {
        DesktopInputSourceTest::SetUp();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        play = AddWidget("Play", {300, 200});
        quit = AddWidget("Quit", {700, 200});
        // The listener captures b by value, since the loop's variable is gone by the time it runs.
        for (SceneObject* b : {play, quit})
            b->AddComponent<Button>()->onPress.AddListener([this, b](const HandlerArg&) { clicks.push_back(b->GetName()); });
        field = AddWidget("Name", {500, 500})->AddComponent<InputField>();
        world.Tick(1.0 / 60.0);
    }
    // Anchors and origin sit at the canvas's bottom-left corner, so the offset is the widget's own
    // bottom-left corner.
    SceneObject* AddWidget(const char* name, glm::vec2 bottomLeft) {
        auto* o = world.CreateObject(name, canvas);
        auto* rect = o->AddComponent<UiRect>();
        rect->anchorFrom = rect->anchorTo = rect->origin = {0.0f, 0.0f};
        rect->offset = bottomLeft;
        rect->sizeOverAnchors = {200.0f, 80.0f};
        o->AddComponent<Image>();
        return o;
    }
    // Gives the empty case a name too, so a failed check prints text and a null focus is not
    // followed.
    static std::string Focused() {
        const Selectable* f = UiSystem::GetFocused();
        return f ? f->GetSceneObject().GetName() : "(none)";
    }
    SceneObject* canvas = nullptr;
    SceneObject* play = nullptr;
    SceneObject* quit = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(DesktopInputFocusTest, TabArrowsAndEnterWorkTheMenuAndTheArrowsWalkOtherwise) {
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)});
    Frame();
    EXPECT_EQ(Focused(), "(none)") << "with nothing focused the arrows are the game's";
    EXPECT_EQ(Input::Axis("Horizontal"), 1.0f);
    // Tab reaches Name first though it was created last: it stands highest on the canvas. The next
    // Tab goes on to Play.
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_RIGHT), Key(SDL_KEYDOWN, SDL_SCANCODE_TAB), Key(SDL_KEYUP, SDL_SCANCODE_TAB)});
    EXPECT_EQ(Focused(), "Name");
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_TAB), Key(SDL_KEYUP, SDL_SCANCODE_TAB)});
    EXPECT_EQ(Focused(), "Play");

    // The repeat finds nothing further to the right of Quit, and must not fall through to the game
    // as walking.
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, true)});
    Frame();
    EXPECT_EQ(Focused(), "Quit");
    EXPECT_EQ(Input::Axis("Horizontal"), 0.0f) << "an arrow that moved the focus does not walk";
    // After the arrow is let go, Enter and Space each press Quit once; the repeat between Space's
    // down and up adds no third click.
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_RIGHT), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYUP, SDL_SCANCODE_RETURN),
          Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true), Key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Quit"})) << "Enter and Space press it, a held key only once";
    EXPECT_FALSE(Input::Pressed("Jump")) << "the Space that pressed a button does not jump";

    Feed({ShiftKey(SDL_SCANCODE_TAB), Key(SDL_KEYUP, SDL_SCANCODE_TAB)});
    EXPECT_EQ(Focused(), "Play");
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_UP), Key(SDL_KEYUP, SDL_SCANCODE_UP)});
    EXPECT_EQ(Focused(), "Name");

    // Aiming at the view (a press on no widget) lets go of the focus: the arrows walk again.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1200, 50, 1000),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1200, 50, 1050), Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN)});
    // The click has to come before the Down key in the batch: with a widget still focused, the
    // arrow would go to the menu instead of walking.
    Frame();
    EXPECT_EQ(Focused(), "(none)");
    EXPECT_EQ(Input::Axis("Vertical"), -1.0f);
}

TEST_F(DesktopInputFocusTest, EnterAndSpaceLeaveAnEditedFieldTheirUsualMeaning) {
    std::vector<std::string> ended;
    field->onEditEnded.AddListener([&](const HandlerArg& a) { ended.push_back(a.s); });
    ASSERT_TRUE(UiSystem::Focus(field));
    // Space opens the field; the text event SDL sends for that Space is not typed.
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Typed(" "), Key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(field->IsEditing());
    EXPECT_EQ(field->text, "");
    // While editing, Space arrives as a key event and a text event. Only the text counts, so the
    // key must not press the field or end the edit.
    Feed({Typed("A"), Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Typed(" "), Key(SDL_KEYUP, SDL_SCANCODE_SPACE), Typed("B")});
    EXPECT_EQ(field->text, "A B") << "while editing Space types a space";
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), Key(SDL_KEYUP, SDL_SCANCODE_RETURN)});
    EXPECT_FALSE(field->IsEditing()) << "Enter ends the edit and does not open it again";
    EXPECT_EQ(ended, std::vector<std::string>{"A B"});
    EXPECT_EQ(Focused(), "Name");
    // Ending the edit kept the focus on the field, which is why a further Enter can open it again.
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER)});
    EXPECT_TRUE(field->IsEditing()) << "Enter on the focused field, not editing, opens it";
}

TEST_F(DesktopInputFocusTest, TheGamepadMovesWithTheDPadPressesWithAAndGoesBackWithB) {
    Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    Frame();
    EXPECT_TRUE(Input::Pressed("Jump")) << "nothing focused: A jumps";
    Feed({PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
    EXPECT_EQ(Focused(), "Name") << "the first D-pad move focuses the first widget";
    // Play and Quit lie equally far to the left and right below Name, so only the result after
    // Right is checked, which must be Quit.
    Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN), PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
    EXPECT_EQ(Focused(), "Quit");

    Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});
    EXPECT_FALSE(Input::Held("Jump")) << "the A that pressed a button is no jump, held or not";
    // B acts as Escape. No button here is marked as cancel, so the key reaches the game.
    Feed({PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)});
    Frame();
    EXPECT_TRUE(Input::KeyPressed(KeyCode::Escape));
    Feed({PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)});
    Frame();
    EXPECT_TRUE(Input::KeyReleased(KeyCode::Escape));
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// The game's claim on its play keys, as the level controller makes it while a level is played.
struct PlayClaim : InputConsumer {
    bool playing = false;
    bool Take(const InputSignal&, bool) override { return false; }
    bool Owns(const InputSignal& e) const override {
        const auto& d = InputActions::Declared();
        // Each optional is tested before it is read, so a signal may carry a key, a pad button or
        // neither; one with neither is not claimed.
        const bool key = e.key && std::find(d.playKeys.begin(), d.playKeys.end(), *e.key) != d.playKeys.end();
        const bool pad = e.padButton && std::find(d.playPad.begin(), d.playPad.end(), *e.padButton) != d.playPad.end();
        return playing && (key || pad);
    }
};

// In play the game's keys are the game's, whatever holds the focus (Tab may still have put it
// on a play-screen button); Return is no game key and still presses it.
TEST_F(DesktopInputFocusTest, InPlaySpaceTheArrowsAndAAreTheGamesWhateverHoldsTheFocus) {
    auto claim = std::make_shared<PlayClaim>();
    Input::GetChain().Add(InputStage::Game, claim);
    claim->playing = true;
    ASSERT_TRUE(UiSystem::Focus(quit->GetComponent<Button>()));
    // Unclaimed, Space would press Quit and Left would move the focus to Play.
    Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Focused(), "Quit") << "the arrow walked instead of moving the focus";
    EXPECT_TRUE(Input::Pressed("Jump"));
    EXPECT_EQ(Input::Axis("Horizontal"), -1.0f);

    // Space is lifted in the same batch, so the new Jump press comes from the pad's A alone.
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_SPACE), Key(SDL_KEYUP, SDL_SCANCODE_LEFT),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Input::Pressed("Jump")) << "A jumps";

    Feed({PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)});
    EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});

    claim->playing = false;
    Feed({Key(SDL_KEYUP, SDL_SCANCODE_RETURN), Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Quit"})) << "out of play Space presses the focused button again";
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

// The pad's Start pauses by itself and as Escape; where a screen's way back takes that Escape,
// Start pauses nothing either (the pause screen's Resume would be undone at once).
TEST_F(DesktopInputFocusTest, StartPausesUnlessTheScreensWayBackTookItsEscape) {
    Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)});
    Frame();
    EXPECT_TRUE(Input::Pressed("Pause"));
    // Start has to come up first, or the second press below would not be a new one.
    Feed({PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START)});
    Frame();

    // Marks Quit as the button that Escape presses, so the screen now has a way back.
    quit->GetComponent<Button>()->cancel = true;
    Feed({PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)});
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});
    EXPECT_FALSE(Input::Pressed("Pause"));
    Frame();
    EXPECT_FALSE(Input::Held("Pause")) << "still held, still the UI's";
}

}  // namespace
}  // namespace cw
