// The windowed game's whole loop on the software renderer, as a person gets it: frames per second
// of a story level in play at 1280x720 (the engine's frame, drawing and the swap), the wait from
// start to the first drawn frame of the menu on a profile that has answered the consent question,
// what the screens that hold still (the main menu, a briefing, the pause screen) cost at 60 frames
// a second, and how long a retry of the heaviest level takes to give the player control back.
// Needs a display: run under xvfb-run.
#include "tests/support/SdlClick.h"

#include <benchmark/benchmark.h>

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameStateManager.h"
#include "game/profile/PlayerPrefsManager.h"
#include "game/profile/Splash.h"
#include "engine/render/Camera.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <ctime>

namespace {

using namespace cw;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A timed level: its countdown and time bar run in every measured frame.
constexpr int kTimedLevel = 3;
// The level with the most live objects and meshes (bench_render's heaviest level search finds it).
constexpr int kHeavyStory = 2;
constexpr int kHeavyLevel = 11;
// Longest wait for the menu before the measurement is given up (the boot scene waits 3 s).
constexpr double kMenuTimeout = 60.0;

double Seconds(Clock::time_point from, Clock::time_point to = Clock::now()) {
    return std::chrono::duration<double>(to - from).count();
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The end of the game's log, to say why a run went wrong.
std::string LastLogLines(const std::filesystem::path& file, std::size_t lines = 5) {
    std::ifstream in(file);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        if (last.size() > lines) last.pop_front();
    }
    std::string text;
    for (const std::string& line : last) text += (text.empty() ? "" : " | ") + line;
    return text.empty() ? "(empty)" : text;
}

// A data folder removed afterwards.
struct TempDataDir {
    std::filesystem::path path;
    TempDataDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("crosswind-bench-window-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The game in a hidden window of this process (a shown one would fight other windows on the
// display for the focus, and losing it pauses the game). Without vsync, so frames are not held
// to the display's refresh.
struct WindowedGame {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameLoop> loop;
    std::string error;

    explicit WindowedGame(const std::filesystem::path& dataDir) {
        EngineOptions options;
        options.dataDir = dataDir.string();
        options.headless = false;
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        window = Window::Open({.width = kWidth, .height = kHeight, .vsync = false, .visible = false}, &error);
        if (!window) return;
        window->SetSwapInterval(0);
        try {
            loop = std::make_unique<GameLoop>(*engine, *window);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    ~WindowedGame() {
        loop.reset();
        window.reset();
        engine.reset();
    }
    bool Ready() const { return loop != nullptr; }

    bool Shows(const std::string& path) const {
        const SceneObject* target = engine->GetWorld().Find(path);
        return target && target->IsActiveInScene();
    }
    // Frames of the real time they take (as the window's own loop runs) until `ready` holds or
    // `timeout` seconds have passed; the seconds it took, negative when it never held.
    template <class Ready>
    double StepUntil(Ready ready, double timeout, Clock::time_point start = Clock::now()) {
        auto last = Clock::now();
        while (Seconds(start) < timeout) {
            const auto now = Clock::now();
            loop->StepMeasured(std::max(Seconds(last, now), 1e-6), true);
            last = now;
            if (ready()) {
                glFinish();
                return Seconds(start);
            }
        }
        return -1.0;
    }
    // A key pressed and let go, as SDL delivers it, then a frame.
    bool PressKey(SDL_Scancode scancode, SDL_Keycode key) {
        for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.common.timestamp = SDL_GetTicks();
            e.key.windowID = window->GetId();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = scancode;
            e.key.keysym.sym = key;
            if (SDL_PushEvent(&e) != 1) return false;
        }
        loop->Step(1.0 / 60.0);
        return true;
    }
    // A left click at the centre of the widget at `path`, as SDL delivers a person's.
    bool Click(const std::string& path) {
        SceneObject* target = engine->GetWorld().Find(path);
        if (!target || !target->IsActiveInScene()) return false;
        for (SDL_Event e : test::LeftClickEvents(*window, UiRect::ScreenRectOf(*target).Center()))
            if (SDL_PushEvent(&e) != 1) return false;
        loop->Step(1.0 / 60.0);
        return true;
    }
};

// Skips the benchmark, saying why, when there is no display or the game found no window on it.
bool SkipWithoutWindow(benchmark::State& state, const WindowedGame& game) {
    if (!HasDisplay()) state.SkipWithError("no display: run under xvfb-run");
    else if (!game.Ready()) state.SkipWithError(("no window to draw in: " + game.error).c_str());
    else return false;
    return true;
}

// As the level select leaves the profile for story `story` level `level`.
void PrepareLevel(int story, int level) {
    PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetAmbientSound(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetAmbientMusic(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetSMap(story);
    if (story == 1) PlayerPrefsManager::SetCurrentLevelOfStoryOne(level);
    else PlayerPrefsManager::SetCurrentLevelOfStoryTwo(level);
}

// --- a story level in play ------------------------------------------------------------------------

void BM_StoryLevelInPlay(benchmark::State& state) {
    const TempDataDir data;
    WindowedGame game(data.path);
    if (SkipWithoutWindow(state, game)) return;
    PrepareLevel(1, kTimedLevel);
    std::string error;
    if (!SceneManager::LoadSceneNow("StoryOne_Levels", &error)) {
        state.SkipWithError(("StoryOne_Levels does not load: " + error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) game.loop->Step(1.0 / 60.0);
    if (!game.Click("Canvas/ObjectiveScreen/Panel/OkButton") || !GameStateManager::isGameRunning) {
        state.SkipWithError("the click on the briefing's OK did not start play");
        return;
    }
    // Past the first frames of play (the rig's first draw, the time bar's first texts).
    for (int i = 0; i < 30; ++i) game.loop->Step(1.0 / 60.0);
    glFinish();

    const auto start = Clock::now();
    // Drawn even if the shared display takes the focus away: a paused frame would do no work.
    for (auto _ : state) game.loop->Step(1.0 / 60.0, true);
    glFinish();
    const double fps = double(state.iterations()) / Seconds(start);

    state.counters["fps"] = fps;
    state.counters["meshes_drawn"] = game.loop->GetRenderer().GetDrawnMeshCount();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("story level %d in play at %dx%d, whole loop (frame + draw + swap) on %s: %.1f frames per second (target 60: %s)\n",
                kTimedLevel, Screen::GetWidth(), Screen::GetHeight(), renderer ? renderer : "?", fps, fps >= 60.0 ? "met" : "NOT met");
}
BENCHMARK(BM_StoryLevelInPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

// --- screens that hold still -----------------------------------------------------------------------

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}


enum class StillScreen { MainMenu, Briefing, Pause };

constexpr const char* kOk = "Canvas/ObjectiveScreen/Panel/OkButton";

// Puts the game on the screen and lets it settle (the briefing typed out, the menu's arrival
// animations over). An empty text when it got there.
std::string ShowStillScreen(WindowedGame& game, StillScreen screen) {
    std::string error;
    if (screen == StillScreen::MainMenu) {
        PlayerPrefsManager::SetFirstRun(PlayerPrefsManager::kYes);
        PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
        if (!SceneManager::LoadSceneNow("Menus", &error)) return "Menus does not load: " + error;
    } else {
        PrepareLevel(1, kTimedLevel);
        if (!SceneManager::LoadSceneNow("StoryOne_Levels", &error)) return "StoryOne_Levels does not load: " + error;
    }
    if (game.StepUntil([] { return false; }, 6.0) >= 0.0) return "";
    if (screen == StillScreen::Pause) {
        if (!game.Click(kOk) || !GameStateManager::isGameRunning) return "the briefing's OK did not start play";
        game.StepUntil([] { return false; }, 1.0);
        // Escape, as a player with the pointer held pauses.
        if (!game.PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE) || !game.Shows("Canvas/PauseScreen"))
            return "Escape did not pause";
        game.StepUntil([] { return false; }, 2.0);
    }
    return "";
}

// The share of one core the process uses while a still screen is shown at 60 frames a second
// (the window loop's own pace: each frame starts on the next 1/60 s tick).
void BM_StillScreenCpu(benchmark::State& state) {
    const auto screen = StillScreen(state.range(0));
    const char* name = screen == StillScreen::MainMenu ? "main menu" : screen == StillScreen::Briefing ? "briefing" : "pause screen";
    const TempDataDir data;
    WindowedGame game(data.path);
    if (SkipWithoutWindow(state, game)) return;
    if (const std::string error = ShowStillScreen(game, screen); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr double kFrame = 1.0 / 60.0;
    double cores = 0.0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto start = Clock::now();
        auto next = start;
        for (int frame = 0; frame < 180; ++frame) {
            game.loop->Step(kFrame, true);
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
            std::this_thread::sleep_until(next);
        }
        cores = (ProcessCpuSeconds() - cpuStart) / Seconds(start);
    }
    state.counters["cores"] = cores;
    std::printf("%s held still at 60 frames a second: %.2f of a core (target under 0.25; the 3D view %s)\n", name, cores,
                game.loop->GetRenderer().WasSceneCovered() ? "hidden behind it" : "showing through");
}
BENCHMARK(BM_StillScreenCpu)->Arg(int(StillScreen::MainMenu))->Arg(int(StillScreen::Briefing))->Arg(int(StillScreen::Pause))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// --- a quick retry ---------------------------------------------------------------------------------

// From a press on the failure screen's Retry to the briefing's OK ready for a press, and from
// that press to the first drawn frame of play, on the heaviest level, as real time passes.
void BM_RetryHeaviestLevel(benchmark::State& state) {
    const TempDataDir data;
    WindowedGame game(data.path);
    if (SkipWithoutWindow(state, game)) return;
    PrepareLevel(kHeavyStory, kHeavyLevel);
    std::string error;
    if (!SceneManager::LoadSceneNow("StoryTwo_Levels", &error)) {
        state.SkipWithError(("StoryTwo_Levels does not load: " + error).c_str());
        return;
    }
    const auto briefingReady = [&] { return game.Shows(kOk); };
    const auto playing = [&] {
        return GameStateManager::isGameRunning && Camera::Primary() && game.Shows("Canvas/GameplayScreen");
    };
    if (game.StepUntil(briefingReady, 30.0) < 0.0) {
        state.SkipWithError("the level's briefing never offered its OK");
        return;
    }
    if (!game.Click(kOk) || game.StepUntil(playing, 30.0) < 0.0) {
        state.SkipWithError("the briefing's OK did not start play");
        return;
    }
    double toBriefing = 0.0, toPlay = 0.0;
    int runs = 0;
    // Each round: the level fails, Retry, the briefing, OK, play again.
    for (auto _ : state) {
        if (GameStateManager* controller = GameStateManager::instance.Get()) controller->LevelFailed();
        constexpr const char* kRetry = "Canvas/LevelFailScreen/Panel/RetryButton";
        if (game.StepUntil([&] { return game.Shows(kRetry); }, 30.0) < 0.0) {
            state.SkipWithError("the failure screen never offered Retry");
            return;
        }
        // Each time starts as the press is handed to the loop: the click's own frame counts.
        // Negative when the press could not be made or what it leads to never came.
        const auto pressAndWait = [&](const char* path, const auto& ready) {
            const auto pressed = Clock::now();
            return game.Click(path) ? game.StepUntil(ready, 30.0, pressed) : -1.0;
        };
        const double briefing = pressAndWait(kRetry, briefingReady);
        if (briefing < 0.0) {
            state.SkipWithError("Retry did not lead to the briefing's OK");
            return;
        }
        const double play = pressAndWait(kOk, playing);
        if (play < 0.0) {
            state.SkipWithError("the briefing's OK did not lead to play");
            return;
        }
        toBriefing += briefing;
        toPlay += play;
        ++runs;
        state.SetIterationTime(briefing + play);
        std::printf("story %d level %d: Retry to the briefing ready %.0f ms, OK to the first frame of play %.0f ms (targets under 1000 each)\n",
                    kHeavyStory, kHeavyLevel, briefing * 1000.0, play * 1000.0);
    }
    if (runs > 0) {
        state.counters["retry_to_briefing_ms"] = toBriefing / runs * 1000.0;
        state.counters["ok_to_play_ms"] = toPlay / runs * 1000.0;
    }
}
BENCHMARK(BM_RetryHeaviestLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// --- start to the menu ----------------------------------------------------------------------------

// A profile past its first run that has answered the consent question, so the boot scene goes
// straight on to the menu.
bool PrepareReturningProfile(const std::filesystem::path& dataDir, std::string& error) {
    EngineOptions options;
    options.dataDir = dataDir.string();
    options.echoLog = false;
    Engine engine(options);
    if (!engine.Boot(&error)) return false;
    engine.Frame(1.0 / 60.0);  // the first-run values are written
    PlayerPrefsManager::SetIsGDPRSet(PlayerPrefsManager::kYes);
    PlayerPrefsManager::SetGDPRValue(0);
    return true;
}

void BM_StartToMenuFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const TempDataDir data;
    std::string error;
    if (!PrepareReturningProfile(data.path, error)) {
        state.SkipWithError(("the game does not boot: " + error).c_str());
        return;
    }
    double splashWait = 0.0;
    double totalMenu = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        WindowedGame game(data.path);
        if (!game.Ready() || !game.engine->Boot(&error)) {
            state.SkipWithError(("the game does not start in a window: " + game.error + error).c_str());
            return;
        }
        if (const Splash* splash = game.engine->GetWorld().FindFirst<Splash>()) splashWait = splash->startDelay;
        const double ready = Seconds(start);
        // Real time, measured frame by frame, as the window's own loop runs.
        double firstFrame = 0.0;
        auto last = Clock::now();
        bool menu = false;
        for (int frame = 0; !menu && Seconds(start) < kMenuTimeout; ++frame) {
            const auto now = Clock::now();
            const double measured = Seconds(last, now);
            last = now;
            // Runs even if the shared display takes the focus away: a measurement, not a player.
            if (!game.loop->StepMeasured(measured, true)) break;
            if (frame == 0) {
                glFinish();
                firstFrame = Seconds(start);
            }
            // The scene change happens at the end of the engine's frame, so this frame's drawing
            // is already the menu's.
            menu = SceneManager::GetActiveSceneName() == "Menus";
        }
        glFinish();
        const double elapsed = Seconds(start);
        if (!menu) {
            const std::string why = "the menu scene never came (scene '" + SceneManager::GetActiveSceneName() + "', " +
                                    (Platform::IsQuitRequested() ? "the game quit" : "still running") + " after " +
                                    std::to_string(int(elapsed * 1000.0)) + " ms; the log: " + LastLogLines(data.path / "crosswind.log") + ")";
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(elapsed);
        totalMenu += elapsed;
        ++runs;
        std::printf("start to the menu's first frame: %.0f ms (window, engine and loop ready at %.0f ms, first frame at %.0f ms; "
                    "the boot scene's designed wait is %.0f ms of it)\n",
                    elapsed * 1000.0, ready * 1000.0, firstFrame * 1000.0, splashWait * 1000.0);
    }
    if (runs > 0) {
        const double mean = totalMenu / runs;
        state.counters["start_to_menu_ms"] = mean * 1000.0;
        state.counters["without_boot_wait_ms"] = (mean - splashWait) * 1000.0;
    }
}
BENCHMARK(BM_StartToMenuFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
