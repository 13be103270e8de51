// What the fuzz targets share: an assets folder that sees every shipped file and has a place of
// its own for the input under test, so references from the input to shipped prefabs and data
// assets resolve as they do in the game.
#pragma once

#include "engine/scene/Assets.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace cw::fuzz {

class FuzzAssets {
public:
    // The shipped assets appear under a temporary root by symbolic links; "fuzz/" is writable.
    FuzzAssets() {
        const std::filesystem::path shipped = Assets::Root();
        root = std::filesystem::temp_directory_path() / ("crosswind-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "fuzz");
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
        Assets::SetRoot(root);
    }
    ~FuzzAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes the input as fuzz/<name> and forgets every cached file; returns the asset path.
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        std::ofstream(root / "fuzz" / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        Assets::ClearCache();
        return "fuzz/" + name;
    }

    std::filesystem::path root;
};

// A scratch folder of its own, emptied on request.
class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / ("crosswind-fuzz-" + name + "-" + std::to_string(getpid()))) {
        Reset();
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void Reset() const {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path);
    }
    std::filesystem::path path;
};

}  // namespace cw::fuzz
