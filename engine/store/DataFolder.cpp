#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::string& overrideFromFlag) {
    if (!overrideFromFlag.empty()) return overrideFromFlag;
    if (const char* dir = NonEmptyEnv("CROSSWIND_DATA_DIR")) return dir;
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "crosswind";
    return HomeFolder() / ".local" / "share" / "crosswind";
}

}  // namespace cw
