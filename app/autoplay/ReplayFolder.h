// Where a replay from the command line keeps its profile: below the given data folder, in a part of
// its own ("replay", emptied first), so a player's profile there is never touched; without one, a
// new temporary folder named after `tempPrefix` that the caller removes afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace cw {

std::filesystem::path ReplayFolder(const std::string& dataDir, const std::string& tempPrefix);

}  // namespace cw
