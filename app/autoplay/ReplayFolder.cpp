/*
 * Gives a replay an empty folder, either newly made by mkdtemp or at a fixed place that is wiped
 * and made again. Failures reach the caller as exceptions.
 */
#include "app/autoplay/ReplayFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace cw {

std::filesystem::path ReplayFolder(const std::string& dataDir, const std::string& tempPrefix) {
    namespace fs = std::filesystem;
    if (dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / (tempPrefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the replay");
        return pattern;
    }
    const fs::path folder = fs::path(dataDir) / "replay";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace cw
