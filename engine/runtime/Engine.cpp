#include "engine/runtime/Engine.h"

#include "engine/core/Random.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdsConfig.h"
#include "engine/services/AdsFrameHook.h"
#include "engine/services/AdsService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/DataFolder.h"
#include "engine/store/ProfileStore.h"

#include <iostream>

namespace cw {
namespace {
// The engine that runs on this thread (each thread that makes one has its own).
thread_local Engine* tEngine = nullptr;

// A full-screen advert takes the game's sound, as on a phone, and gives it back when it closes.
// The ad inspector is a tool over the game, not an advert: the game keeps its sound.
void HoldSoundUnderAdvert() {
    const std::string onScreen = AdsService::Instance().OnScreen();
    const bool hold = !onScreen.empty() && onScreen != AdKindName(AdKind::AdInspector);
    Mixer& mixer = AudioSystem::GetMixer();
    if (mixer.IsHeld() == hold) return;
    mixer.SetHeld(hold);
    Log::Info(hold ? "Sound paused while the advert is on screen" : "Sound resumed after the advert");
}
}  // namespace

// The engine put together: the services with per-frame work are attached to the world here, and
// only here, none registering itself from below. The rest of a world's services (UI, screen,
// platform, quality) have no frame work and are made on first use.
void Engine::AttachSubsystems() {
    World& w = *world;
    SceneManager::Attach(w);
    Input::Attach(w);  // the sample every component reads, at each frame's begin
    // The ads stand-in starts afresh from the data folder's ads.json, on this world's clock; its
    // step also runs what the worker posted for the main thread.
    AdsService::Instance().Reset(AdsConfig::LoadFromFolder(dataDir));
    AdsFrameHook::Attach(w);
    // The silent mixer's clock, windowed runs too: an open audio device takes over from it.
    AudioSystem::Attach(w);
    // After the ads step of the same frame, so the sound follows what that step put on screen.
    w.AddFrameHook(FramePhase::Begin, [] { HoldSoundUnderAdvert(); });
    PhysicsSystem::Attach(w);  // colliders in step with their objects at each frame's end
    if (headless) {
        // A headless run opens no browser: the address is logged and kept for tests to read.
        Platform::SetUrlOpener([](const std::string& url) { Log::Info("Headless: not opening " + url); });
    }
}

Engine::Engine(const EngineOptions& options)
    : dataDir(DataFolder::Resolve(options.dataDir)), headless(options.headless) {
    // The world first: the log, the store, the analytics sink and every other service are its.
    world = std::make_unique<World>();
    world->ShareShelf(options.shelf);
    previous = std::exchange(tEngine, this);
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
    AttachSubsystems();
}

Engine::~Engine() {
    {
        // Its own world's services, whichever world is current on this thread now.
        const CurrentWorldScope scope(*world);
        SceneManager::Detach();
        ProfileStore::Use(nullptr);
        AnalyticsService::Close();
    }
    world.reset();
    if (tEngine == this) tEngine = previous;
}

Engine* Engine::Current() { return tEngine; }

Engine::Scope::Scope(Engine& engine)
    : world(*engine.world), before(std::exchange(tEngine, &engine)) {}
Engine::Scope::~Scope() { tEngine = before; }

bool Engine::Boot(std::string* error) {
    const Scope scope(*this);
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

void Engine::Frame(double realSeconds) {
    const Scope scope(*this);
    world->Tick(realSeconds);
}

bool Engine::IsQuitRequested() const { return Platform::IsQuitRequested(); }

}  // namespace cw
