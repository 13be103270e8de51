// Plays a level's best run again from where its story scene started: a fresh engine on a data
// folder of its own (the player's profile is never touched) with the recorded profile, clocks
// and random numbers, fed the recorded frames through the desktop's own input path. Headless, it
// says whether the completion came on the same frame with the same score; in the window, the
// player watches it and any key or click ends it.
#pragma once

#include "engine/runtime/RecordedSession.h"
#include "game/outcome/BestRun.h"

#include <filesystem>

namespace cw {

class GameLoop;
class Window;

struct BestRunReplayReport {
    BestRunFacts recorded;
    int scoredFrame = -1;  // the frame the completion screen counted the score in; -1: never
    int score = -1;
    int stars = 0;
    int framesRun = 0;

    bool Matched() const {
        return scoredFrame == recorded.outcomeFrame && score == recorded.score && stars == recorded.stars;
    }
};

// Throws RecordingError or std::runtime_error when the run cannot be played. `dataDir` should be
// empty: its profile is replaced by the recorded one.
BestRunReplayReport ReplayBestRun(const RecordedSession& run, const std::filesystem::path& dataDir);

// Shows the run in `window` with an engine of its own on `dataDir`, each frame after its recorded
// time, and holds its last picture a moment. Returns when it has been shown, when the player
// presses a key, a mouse or pad button or touches the screen, or when the window is closed (the
// quit is passed on: SDL's queue gets it again). Throws as ReplayBestRun.
void WatchBestRun(const RecordedSession& run, Window& window, const std::filesystem::path& dataDir);

}  // namespace cw
