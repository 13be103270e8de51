#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace cw {
namespace {

// An empty variable counts as unset, as the XDG base directory rules say.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    // Services and some sandboxes start without HOME; the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

// The flag, then CROSSWIND_DATA_DIR: the one folder for everything.
std::optional<std::filesystem::path> Override(const std::string& overrideFromFlag) {
    if (!overrideFromFlag.empty()) return overrideFromFlag;
    if (const char* dir = NonEmptyEnv("CROSSWIND_DATA_DIR")) return dir;
    return std::nullopt;
}

// $VARIABLE/crosswind, or the home folder's `fallback`/crosswind: a relative value is invalid and
// must be ignored.
std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& fallback) {
    if (const char* xdg = NonEmptyEnv(variable); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "crosswind";
    return HomeFolder() / fallback / "crosswind";
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::string& overrideFromFlag) {
    if (auto folder = Override(overrideFromFlag)) return *folder;
    return XdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path DataFolder::ResolveState(const std::string& overrideFromFlag) {
    if (auto folder = Override(overrideFromFlag)) return *folder;
    return XdgFolder("XDG_STATE_HOME", std::filesystem::path(".local") / "state");
}

bool DataFolder::CarryOver(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& name,
                           std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path old = from / name;
    if (!fs::is_regular_file(old, ec)) return true;
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;
    fs::create_directories(to, ec);
    if (!fs::is_directory(to, ec)) return Fail(error, "cannot make the folder " + to.string());
    const fs::path target = to / name;
    if (!fs::exists(target, ec)) {
        fs::rename(old, target, ec);
        if (!ec) return true;
        // Another file system: copy, then remove the old one only once the copy is whole.
        ec.clear();
        if (!fs::copy_file(old, target, ec)) {
            const std::string why = ec.message();
            fs::remove(target, ec);  // a part copy would be joined again next time
            return Fail(error, "cannot copy " + old.string() + " to " + target.string() + " (" + why + ")");
        }
        fs::remove(old, ec);
        return true;
    }
    // Both exist (an older game ran since): the old lines first, then the new ones, written
    // beside the target and put in its place in one step.
    const fs::path joined = to / (name + ".joining");
    {
        std::ofstream out(joined, std::ios::binary | std::ios::trunc);
        std::ifstream first(old, std::ios::binary);
        std::ifstream second(target, std::ios::binary);
        if (!out || !first || !second) {
            out.close();
            fs::remove(joined, ec);
            return Fail(error, "cannot join " + old.string() + " and " + target.string());
        }
        // Streaming an empty file counts as a failed write, so each is copied only when it has lines.
        if (fs::file_size(old, ec) > 0) {
            out << first.rdbuf();
            // A last line without its line break would run into the new file's first line.
            first.clear();
            first.seekg(-1, std::ios::end);
            if (first.peek() != '\n') out << '\n';
        }
        if (fs::file_size(target, ec) > 0) out << second.rdbuf();
        out.flush();
        if (!out) {
            out.close();
            fs::remove(joined, ec);
            return Fail(error, "cannot write " + joined.string());
        }
    }
    fs::rename(joined, target, ec);
    if (ec) {
        fs::remove(joined, ec);
        return Fail(error, "cannot replace " + target.string() + " (" + ec.message() + ")");
    }
    fs::remove(old, ec);
    return true;
}

}  // namespace cw
