// A throwaway assets folder for tests: write scene, prefab and data files, point the engine at it.
#pragma once

#include "engine/input/InputActions.h"
#include "engine/scene/Assets.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace cw::test {

class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("crosswind-assets-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "scenes");
        previous = Assets::Root();
        // Every assets folder of the game declares its input; a test may write its own over it.
        std::error_code ec;
        std::filesystem::create_directories(root / "data");
        std::filesystem::copy_file(previous / InputActions::kFile, root / InputActions::kFile, ec);
        Assets::SetRoot(root);
    }
    ~TempAssets() {
        Assets::SetRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
        Assets::ClearCache();
    }
    std::filesystem::path root;

private:
    std::filesystem::path previous;
};

// A temporary folder removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("crosswind-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // A failed removal is ignored, leaving the folder behind.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace cw::test
