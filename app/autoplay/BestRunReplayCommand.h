// The command line's replay of a level's best run (best-runs/story-S-level-L.jsonl): plays it
// headless in a fresh data folder and says whether the completion came on the recorded frame
// with the recorded score.
#pragma once

#include <ostream>
#include <string>

namespace cw {

// 0 when it matched, 1 when it did not, 2 when the file is refused or cannot be played.
int RunBestRunReplay(const std::string& file, const std::string& dataDir, bool json, std::ostream& out, std::ostream& err);

}  // namespace cw
