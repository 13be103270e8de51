// Where the game's assets live (the build tree's assets/ or the installed copy), reading their
// JSON files with messages that name the file (parsed once, on the world's ContentShelf), and each
// world's data assets.
#pragma once

#include "engine/core/FieldCodec.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace cw {

struct TypeInfo;

// Bad data in a scene, prefab or asset file: the message names the file, object path and field
// (control characters spelt out).
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& what) : std::runtime_error(EscapeControls(what)) {}
};

class Assets {
public:
    // The assets folder: the one set for this thread, else $CROSSWIND_ASSETS, else the installed
    // copy beside the binary (../share/crosswind/assets), else the source tree's.
    static const std::filesystem::path& Root();
    // Sets this thread's assets folder (empty: back to the found one). Caches are kept by full
    // path, so what was read from another folder is never mistaken for this one's.
    static void SetRoot(std::filesystem::path root);

    // `relative` below the root. Parsed once and shared; throws SceneError on a missing file or bad JSON.
    static std::shared_ptr<const Json> LoadJson(const std::string& relative);
    static bool Exists(const std::string& relative);

    // A data asset file {"type": "GameData", "fields": {...}}, built once and shared.
    static std::shared_ptr<Object> LoadDataAsset(const std::string& relative, const TypeInfo* expectedType);

    // Forgets the current world's cached files and data assets (tests that rewrite assets).
    static void ClearCache();
};

}  // namespace cw
