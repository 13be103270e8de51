// Plays a person's recorded session again, headless: the same seed, profile, ads settings,
// window sizes, frame steps and events from boot, through the desktop's own input path, and sets
// the level runs it produces beside the recorded ones.
#pragma once

#include "engine/runtime/RecordedSession.h"
#include "game/autoplay/LevelRunWatcher.h"

#include <filesystem>
#include <vector>

namespace cw {

struct SessionReplayReport {
    std::vector<LevelRunNote> recorded;  // as the recording noted them
    std::vector<LevelRunNote> replayed;  // as the replay produced them
    int framesRecorded = 0;
    int framesRun = 0;                   // fewer when the game quit earlier than it did then
    bool closed = true;                  // the recording had its closing line

    // Every level run came out as recorded, and the session ran as long.
    bool Matched() const { return recorded == replayed && framesRun == framesRecorded; }
};

// Plays `session` in a new engine on `dataDir` (which should be empty: its profile is replaced
// by the recorded one). Throws RecordingError or std::runtime_error when it cannot be played.
SessionReplayReport ReplaySession(const RecordedSession& session, const std::filesystem::path& dataDir);

}  // namespace cw
