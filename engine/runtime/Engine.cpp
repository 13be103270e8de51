#include "engine/runtime/Engine.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/DataFolder.h"
#include "engine/store/ProfileStore.h"

#include <iostream>

namespace cw {
namespace {
Engine* gEngine = nullptr;

std::vector<std::function<void(Engine&)>>& StartupHooks() {
    static std::vector<std::function<void(Engine&)>> hooks;
    return hooks;
}
}  // namespace

void Engine::AddStartupHook(std::function<void(Engine&)> hook) { StartupHooks().push_back(std::move(hook)); }

Engine::Engine(const EngineOptions& options)
    : dataDir(DataFolder::Resolve(options.dataDir)), headless(options.headless) {
    Log::SetEcho(options.echoLog);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        const std::string problem = "The data folder " + dataDir.string() + " cannot be made or used (" +
                                    (ec ? ec.message() : std::string("not a folder")) +
                                    "); the profile, log and analytics will not be saved this run";
        Log::Error(problem);
        // A scripted run keeps the log off stderr; this one a tester must see all the same.
        if (!options.echoLog) std::cerr << "crosswind: " << problem << std::endl;
    }
    Log::SetFile(dataDir / "crosswind.log");
    if (options.seed) Random::Seed(*options.seed);
    store.Open(dataDir / "profile.db");
    ProfileStore::Use(&store);
    AnalyticsService::Open(dataDir / "analytics.jsonl");
    Platform::ClearQuitRequest();
    if (headless) {
        // A headless run opens no browser: the address is logged and kept for tests to read.
        Platform::SetUrlOpener([](const std::string& url) { Log::Info("Headless: not opening " + url); });
    }
    world = std::make_unique<World>();
    SceneManager::Attach(*world);
    Input::Reset();
    Input::Attach(*world);
    gEngine = this;
    for (auto& hook : StartupHooks()) hook(*this);
}

Engine::~Engine() {
    SceneManager::Detach();
    Input::Detach(*world);
    world.reset();
    ProfileStore::Use(nullptr);
    AnalyticsService::Close();
    if (gEngine == this) gEngine = nullptr;
}

Engine* Engine::Current() { return gEngine; }

bool Engine::Boot(std::string* error) {
    const auto& list = SceneManager::GetBuildList();
    if (!SceneManager::GetBuildListError().empty()) {
        if (error) *error = "the build list is refused: " + SceneManager::GetBuildListError();
        Log::Error("Boot: the build list is refused: " + SceneManager::GetBuildListError());
        return false;
    }
    if (list.empty()) {
        if (error) *error = "the build list (assets/scenes/BuildList.json) names no scene";
        Log::Error("Boot: the build list names no scene");
        return false;
    }
    return SceneManager::LoadSceneNow(list.front(), error);
}

void Engine::Frame(double realSeconds) { world->Tick(realSeconds); }

bool Engine::IsQuitRequested() const { return Platform::IsQuitRequested(); }

}  // namespace cw
