// Where the game keeps its files: the saves in the user's XDG data folder, the log and the
// analytics file in the XDG state folder; a command-line flag or CROSSWIND_DATA_DIR puts all of
// them in one folder instead.
#pragma once

#include <filesystem>
#include <string>

namespace cw {

class DataFolder {
public:
    // The flag when non-empty; else $CROSSWIND_DATA_DIR when set and non-empty; else
    // $XDG_DATA_HOME/crosswind when that is an absolute path; else $HOME/.local/share/crosswind.
    static std::filesystem::path Resolve(const std::string& overrideFromFlag);
    // Where the log and the analytics file go: the same overrides as Resolve (one folder for
    // everything); else $XDG_STATE_HOME/crosswind when that is an absolute path; else
    // $HOME/.local/state/crosswind.
    static std::filesystem::path ResolveState(const std::string& overrideFromFlag);

    // Moves the file `name` from the folder `from` into the folder `to` (made when missing).
    // When `to` already has one, the old file's lines go before its own, so nothing written to
    // either is lost. Nothing to do (no old file, or the same folder) is a success; on failure
    // the old file stays where it was and `error` says why.
    static bool CarryOver(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& name,
                          std::string* error = nullptr);
};

}  // namespace cw
