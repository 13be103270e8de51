// The running engine: one World, the data folder with the store, the state folder with the log and
// the analytics file, the build list of scenes, and the frame. The window and the headless runner
// both drive it. Each thread has its current engine (the newest made there), so engines on several
// threads run side by side; everything one uses belongs to it or its World.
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
    // Caches of read content to share with engines made before or after on this thread (the
    // autoplay bot's levels); null: the engine's world keeps its own.
    std::shared_ptr<ContentShelf> shelf;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // This thread's engine, or nullptr.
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

    // Makes this engine and its world current on this thread for the scope's life (its boot and
    // frames do this; so does whoever drives it from another thread than the one that made it).
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CurrentWorldScope world;
        Engine* before;
    };

private:
    void AttachSubsystems();

    std::filesystem::path dataDir;
    std::filesystem::path stateDir;
    bool headless;
    KeyValueStore store;
    std::unique_ptr<World> world;
    Engine* previous = nullptr;
};

}  // namespace cw
