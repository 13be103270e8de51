// The screen the game draws on: its size in pixels (the window keeps it current) and whether the
// device may dim and sleep while the game runs.
#pragma once

namespace cw {

// Values for Screen::SetSleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    // Seconds of inactivity before the device may sleep, or a SleepTimeout value.
    static void SetSleepTimeout(int timeout);
    static int GetSleepTimeout();

    static int GetWidth();
    static int GetHeight();
    // Sizes below 1 pixel count as 1 (a minimised window must not make the aspect infinite).
    static void SetWidth(int pixels);
    static void SetHeight(int pixels);
    static void SetSize(int width, int height);

    // 1280 x 720, the system's sleep setting.
    static void Reset();
};

}  // namespace cw
