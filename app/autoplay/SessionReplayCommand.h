// The command line's replay of a person's recorded window session: plays it headless in a fresh
// data folder and prints each level run's outcome beside the recorded one.
#pragma once

#include <ostream>
#include <string>

namespace cw {

// 0 when every level run came out as recorded, 1 when one did not, 2 when the file is refused
// or cannot be played.
int RunSessionReplay(const std::string& file, const std::string& dataDir, bool json, std::ostream& out, std::ostream& err);

}  // namespace cw
