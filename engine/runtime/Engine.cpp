#include "engine/runtime/Engine.h"

#include "engine/core/Random.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/core/Log.h"
#include "engine/runtime/ContentCheck.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdsConfig.h"
#include "engine/services/AdsFrameHook.h"
#include "engine/services/AdsOverlayLayer.h"
#include "engine/services/AdsService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/DataFolder.h"
#include "engine/store/ProfileStore.h"
#include "engine/input/InputActions.h"
#include "engine/ui/UiLayer.h"

#include <iostream>
#include <string>
#include <vector>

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
    // Its adverts draw over every canvas and take input before the UI, as a layer of the UI.
    UiLayers::Add(w, std::make_shared<AdsOverlayLayer>());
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

namespace {
// Makes `folder`; when it cannot be used, adds why (and what follows) to `problems`.
bool MakeFolder(const std::filesystem::path& folder, const std::string& what, const std::string& consequence,
                std::vector<std::string>& problems) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    problems.push_back("The " + what + " folder " + folder.string() + " cannot be made or used (" +
                       (ec ? ec.message() : std::string("not a folder")) + "); " + consequence);
    return false;
}

// The files that moved from the data folder to the state folder: a player's earlier log and
// events come along the first time.
constexpr const char* kLogFile = "crosswind.log";
constexpr const char* kAnalyticsFile = "analytics.jsonl";
}  // namespace

Engine::Engine(const EngineOptions& options)
    : dataDir(DataFolder::Resolve(options.dataDir)),
      stateDir(DataFolder::ResolveState(options.dataDir)),
      headless(options.headless) {
    // The world first: the log, the store, the analytics sink and every other service are its.
    world = std::make_unique<World>();
    world->ShareShelf(options.shelf);
    previous = std::exchange(tEngine, this);
    Log::SetEcho(options.echoLog);
    std::vector<std::string> problems;
    MakeFolder(dataDir, "data",
               stateDir == dataDir ? "the profile, log and analytics will not be saved this run"
                                   : "the profile will not be saved this run",
               problems);
    if (stateDir != dataDir) {
        if (MakeFolder(stateDir, "state", "the log and analytics go to the data folder this run", problems)) {
            for (const char* name : {kLogFile, kAnalyticsFile})
                if (std::string why; !DataFolder::CarryOver(dataDir, stateDir, name, &why))
                    problems.push_back("The earlier file stays in the data folder: " + why);
        } else {
            // The log still has a place: where it lived before.
            stateDir = dataDir;
        }
    }
    // Said once the log has its file, so the file keeps them too.
    Log::SetFile(stateDir / kLogFile);
    for (const std::string& problem : problems) {
        Log::Error(problem);
        // A scripted run keeps the log off stderr; this a tester must see all the same.
        if (!options.echoLog) std::cerr << "crosswind: " << problem << std::endl;
    }
    if (options.seed) Random::Seed(*options.seed);
    store.Open(dataDir / "profile.db");
    ProfileStore::Use(&store);
    AnalyticsService::Open(stateDir / kAnalyticsFile);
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
    if (const std::string problem = InputActions::DeclarationError(); !problem.empty()) {
        if (error) *error = "the game's input actions are refused: " + problem;
        Log::Error("Boot: the game's input actions are refused: " + problem);
        return false;
    }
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
    // Everything the build uses is read before the first scene starts: a fault found later would
    // leave a level without its player, or the boot screen up for good.
    if (const std::string fault = ContentCheck::Run(list); !fault.empty()) {
        if (error) *error = "damaged content: " + fault;
        Log::Error("Boot: damaged content: " + fault);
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
