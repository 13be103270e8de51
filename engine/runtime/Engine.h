// The running engine: one World, the data folder with the store, the state folder with the log and
// the analytics file, the build list of scenes, and the frame. The window and the headless runner both drive it.
#pragma once

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cw {

struct EngineOptions {
    std::string dataDir;           // empty: $CROSSWIND_DATA_DIR or the XDG data and state folders
    bool headless = true;
    std::optional<std::uint64_t> seed;
    bool echoLog = true;           // log lines to stderr too
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    World& GetWorld() { return *world; }
    KeyValueStore& GetStore() { return store; }
    const std::filesystem::path& GetDataDir() const { return dataDir; }
    // Where the log and the analytics file are: the data folder itself when one was named.
    const std::filesystem::path& GetStateDir() const { return stateDir; }
    bool IsHeadless() const { return headless; }

    // Starts as the game does: scene 0 of the build list. False (logged) when it is refused.
    bool Boot(std::string* error = nullptr);
    // One frame of `realSeconds`.
    void Frame(double realSeconds);
    bool IsQuitRequested() const;

private:
    void AttachSubsystems();

    std::filesystem::path dataDir;
    std::filesystem::path stateDir;
    bool headless;
    KeyValueStore store;
    std::unique_ptr<World> world;
};

}  // namespace cw
