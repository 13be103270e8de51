/*
 * Holds the current World's drawing size and display requests as plain state. The drawing size is
 * derived from the drawable size and the render height and recomputed when either is set; the
 * direct width and height setters bypass that. Changes to fullscreen, vsync, frame cap and the
 * holds go through one helper that bumps a counter, so a caller can compare stamps instead of
 * values.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace cw {
namespace {

// The screen of one World.
struct ScreenState : WorldSubsystem {
    int width = 1280;
    int height = 720;
    int drawableWidth = 1280;
    int drawableHeight = 720;
    int renderHeight = 0;
    bool keptAwake = false;
    bool fullscreen = false;
    std::optional<bool> fullscreenHold;
    bool vsync = true;
    int frameCap = 0;
    std::optional<int> frameCapHold;
    std::uint64_t displayStamp = 0;
};

ScreenState& State() { return World::Current().GetSubsystem<ScreenState>(); }

void UpdateDrawingSize() {
    ScreenState& s = State();
    if (s.renderHeight == 0) {
        s.width = s.drawableWidth;
        s.height = s.drawableHeight;
        return;
    }
    // SetDrawableSize keeps both sides at 1 or more, so this never divides by zero. A 1920x1200
    // drawable at a render height of 720 gives 1.6 * 720 = 1152 pixels of width.
    const double aspect = double(s.drawableWidth) / double(s.drawableHeight);
    s.height = s.renderHeight;
    // A 1x1000 drawable at a height of 100 rounds to 0, which is lifted to 1.
    s.width = std::max(1, int(std::lround(aspect * s.renderHeight)));
}

}  // namespace

void Screen::KeepAwake(bool awake) {
    State().keptAwake = awake;
    Log::Info(awake ? "Screen: kept awake" : "Screen: sleeps as the system says");
}
bool Screen::IsKeptAwake() { return State().keptAwake; }

int Screen::GetWidth() { return State().width; }
int Screen::GetHeight() { return State().height; }
void Screen::SetWidth(int pixels) { State().width = std::max(1, pixels); }
void Screen::SetHeight(int pixels) { State().height = std::max(1, pixels); }
void Screen::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void Screen::SetRenderHeight(int pixels) {
    const int height = std::max(0, pixels);
    if (height != State().renderHeight)
        Log::Info(height == 0 ? std::string("Screen: drawing at the window's size")
                              : "Screen: drawing at a height of " + std::to_string(height) + " pixels");
    State().renderHeight = height;
    // Runs even for an unchanged height, so it also replaces a size set through SetSize.
    UpdateDrawingSize();
}
int Screen::GetRenderHeight() { return State().renderHeight; }

void Screen::SetDrawableSize(int width, int height) {
    State().drawableWidth = std::max(1, width);
    State().drawableHeight = std::max(1, height);
    UpdateDrawingSize();
}
int Screen::GetDrawableWidth() { return State().drawableWidth; }
int Screen::GetDrawableHeight() { return State().drawableHeight; }

// --- how the window shows the game ---------------------------------------------------------------

namespace {
// Both arguments must deduce the same T, so the hold setters spell out std::optional. An equal
// value leaves the stamp alone; a new request made under a hold moves it, though the getter's
// result stays the same.
template <class T>
void Change(T& value, T to) {
    if (value == to) return;
    value = to;
    ++State().displayStamp;
}
}  // namespace

void Screen::SetFullscreen(bool fullscreen) { Change(State().fullscreen, fullscreen); }
void Screen::HoldFullscreen(bool fullscreen) { Change(State().fullscreenHold, std::optional<bool>(fullscreen)); }
void Screen::ReleaseFullscreenHold() { Change(State().fullscreenHold, std::optional<bool>()); }
bool Screen::IsFullscreen() { return State().fullscreenHold.value_or(State().fullscreen); }

void Screen::SetVsync(bool vsync) { Change(State().vsync, vsync); }
bool Screen::WantsVsync() { return State().vsync; }

void Screen::SetFrameCap(int framesPerSecond) { Change(State().frameCap, std::max(0, framesPerSecond)); }
void Screen::HoldFrameCap(int framesPerSecond) {
    // A hold of 0 is not an empty hold: with a cap of 60, holding 0 makes GetFrameCap() return 0,
    // and releasing it brings back 60.
    Change(State().frameCapHold, std::optional<int>(std::max(0, framesPerSecond)));
}
void Screen::ReleaseFrameCapHold() { Change(State().frameCapHold, std::optional<int>()); }
int Screen::GetFrameCap() { return State().frameCapHold.value_or(State().frameCap); }

std::uint64_t Screen::DisplayStamp() { return State().displayStamp; }

}  // namespace cw
