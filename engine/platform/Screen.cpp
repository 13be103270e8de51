#include "engine/platform/Screen.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <string>

namespace cw {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

void Screen::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
    Log::Info("Screen sleep timeout set to " + (timeout == SleepTimeout::NeverSleep      ? std::string("never sleep")
                                                : timeout == SleepTimeout::SystemSetting ? std::string("the system setting")
                                                                                         : std::to_string(timeout) + " s"));
}
int Screen::GetSleepTimeout() { return State().sleepTimeout; }

int Screen::GetWidth() { return State().width; }
int Screen::GetHeight() { return State().height; }
void Screen::SetWidth(int pixels) { State().width = std::max(1, pixels); }
void Screen::SetHeight(int pixels) { State().height = std::max(1, pixels); }
void Screen::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace cw
