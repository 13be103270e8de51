/*
 * Turns a frame rate into a period and moves one due time on by that period per frame, so a sleep
 * that overruns shortens the next wait instead of adding up.
 */
#include "engine/runtime/FramePacer.h"

#include <cmath>
#include <thread>

namespace cw {

FramePacer::FramePacer(double framesPerSecond) {
    if (framesPerSecond > 0.0 && std::isfinite(framesPerSecond)) {
        rate = framesPerSecond;
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    }
}

FramePacer::Clock::duration FramePacer::FrameDone(Clock::time_point now) {
    if (!IsLimited()) return Clock::duration::zero();
    due = due.value_or(now) + period;
    if (*due >= now) return *due - now;
    // With a 10 ms period, a frame 4 ms late keeps the schedule; one 25 ms late restarts it.
    if (now - *due > period) due = now;
    return Clock::duration::zero();
}

void FramePacer::WaitForNextFrame() {
    const Clock::duration wait = FrameDone(Clock::now());
    if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

}  // namespace cw
