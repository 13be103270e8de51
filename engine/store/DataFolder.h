// Where the game keeps its saved data: a command-line flag, then CROSSWIND_DATA_DIR, then the
// user's XDG data folder.
#pragma once

#include <filesystem>
#include <string>

namespace cw {

class DataFolder {
public:
    // The flag when non-empty; else $CROSSWIND_DATA_DIR when set and non-empty; else
    // $XDG_DATA_HOME/crosswind when that is an absolute path; else $HOME/.local/share/crosswind.
    static std::filesystem::path Resolve(const std::string& overrideFromFlag);
};

}  // namespace cw
