// Keeps a loop at or under a frame rate by sleeping out what is left of each frame's time: for a
// window whose swaps do not wait for the display (no vsync), which would otherwise draw as fast
// as the machine allows and keep every core busy on a still screen.
#pragma once

#include <chrono>
#include <optional>

namespace cw {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // At most `framesPerSecond` frames a second; 0 or less sets no limit.
    explicit FramePacer(double framesPerSecond);

    bool IsLimited() const { return period.count() > 0; }
    double GetFramesPerSecond() const { return IsLimited() ? rate : 0.0; }

    // Called when a frame is done, at `now`: how long to wait before the next one starts. Frames
    // are due one period apart; a frame that ends late waits nothing, and one more than a period
    // late starts the schedule again from now instead of hurrying through frames to catch up.
    Clock::duration FrameDone(Clock::time_point now);
    // FrameDone(now), then sleeps that long.
    void WaitForNextFrame();

private:
    double rate = 0.0;
    Clock::duration period{0};
    std::optional<Clock::time_point> due;
};

}  // namespace cw
