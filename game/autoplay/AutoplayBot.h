// Plays a story level from its briefing the way a player would: it looks with the "Mouse X" and
// "Mouse Y" axes at the rig's sensitivity, zooms, and presses "Fire1" only when the rifle's own
// ray would strike a living thug's hit zone. Under the "Marksman" ballistics it aims as a
// marksman does from what the scope shows: the range to the target, the level's wind and the
// holdover they call for, led by the target's motion over the bullet's flight, the breath held. It reads the scene to pick targets; it acts only
// through input. It can also feed a recorded run's input instead of choosing its own.
#pragma once

#include "game/autoplay/RunRecording.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace cw {

class ContentShelf;

struct LevelRunResult {
    int story = 1;
    int level = 1;
    double timeUsed = 0.0;   // game seconds from the briefing's OK to the outcome
    double timeLimit = 0.0;  // 0 for a level without a time limit
    // The run's figures from the game's own record (RunRecord), as the end screen shows them.
    int shots = 0;
    int hits = 0;
    int headshots = 0;
    std::string outcome;     // "completed", "failed", "timed_out"
    int outcomeFrame = -1;   // frames after the briefing's OK until the outcome
};

struct AutoplayOptions {
    std::filesystem::path dataDir;  // the level's own data folder (its profile starts there)
    std::uint64_t seed = 1;
    double step = 1.0 / 60.0;
    // Read content shared with the levels played before and after on this thread; null: the
    // level's engine reads its own.
    std::shared_ptr<ContentShelf> shelf = nullptr;
    // The "Ballistics" setting the level is played with: 0 Arcade (the profile left as it is), 1
    // Marksman. A replayed run takes its recording's instead.
    int ballistics = 0;
};

class AutoplayBot {
public:
    // Plays level `level` of `story` in a new engine. With `record`, every frame's input from the
    // briefing's OK on is written into it; with `replay`, that input is fed instead of the bot's.
    // Throws std::runtime_error when the level cannot be reached (no scene, no briefing).
    static LevelRunResult PlayLevel(int story, int level, const AutoplayOptions& options, RunRecording* record = nullptr,
                                    const RunRecording* replay = nullptr);
};

}  // namespace cw
