// The command line's autoplay and replay runs: which levels to play, where, and the report
// (a table, or one JSON object per level).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace cw {

struct AutoplayRequest {
    int story = 0;             // 0: both stories
    std::string levels;        // "A-B" or "N"; empty: every level of the story
    std::string dataDir;       // empty: a fresh temporary folder per level
    std::uint64_t seed = 1;
    double step = 1.0 / 60.0;
    bool json = false;
    std::string recordFile;    // one level only
    int jobs = 1;              // levels played at once, each on a thread with its own engine (1 to 64)
    int ballistics = 0;        // the "Ballistics" setting played with: 0 Arcade, 1 Marksman
};

constexpr int kMaxAutoplayJobs = 64;

// Plays the levels (on `jobs` threads; the rows come in level order whatever the count); 0 when
// every one was completed, 1 when one was not, 2 for a bad request.
int RunAutoplay(const AutoplayRequest& request, std::ostream& out, std::ostream& err);
// Plays a recording back: a bot's level run, or a person's window session (RunSessionReplay);
// 0 when its outcomes and their frames match, 1 when not, 2 when it cannot be read or played.
int RunReplay(const std::string& file, const std::string& dataDir, bool json, std::ostream& out, std::ostream& err);

}  // namespace cw
