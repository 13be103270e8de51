#include "game/autoplay/BestRunReplay.h"

#include "engine/core/Log.h"
#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameTape.h"
#include "engine/runtime/GameLoop.h"
#include "game/outcome/RunRecord.h"

#include <SDL.h>

#include <memory>
#include <optional>

namespace cw {
namespace {

// Seconds the last picture stays up when a best run has been shown to its end.
constexpr double kHoldLastPicture = 4.0;

std::unique_ptr<Engine> MakeReplayEngine(const RecordedSession& run, const std::filesystem::path& dataDir, bool headless) {
    run.PrepareDataFolder(dataDir);
    EngineOptions options;
    options.dataDir = dataDir.string();
    options.headless = headless;
    options.echoLog = false;
    auto engine = std::make_unique<Engine>(options);
    run.RestoreProfile(engine->GetStore());
    return engine;
}

// The sizes the window had when the scene started, before its first event.
std::optional<WindowSizes> SizesAtSceneStart(const RecordedSession& run) {
    if (run.frames.empty() || run.frames.front().events.empty()) return std::nullopt;
    if (const auto* sizes = std::get_if<WindowSizes>(&run.frames.front().events.front())) return *sizes;
    return std::nullopt;
}

// Notes the frame in which the completion screen counted the run's score.
void NoteScore(BestRunReplayReport& report, int frame) {
    if (report.scoredFrame >= 0) return;
    const RunRecord* record = RunRecord::instance.Get();
    if (!record || record->score < 0) return;
    report.scoredFrame = frame;
    report.score = record->score;
    report.stars = record->stars;
}

// A person wants out of watching: a key, a button, a touch, or the window closing.
bool EndsWatching(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_QUIT: return true;
        case SDL_WINDOWEVENT: return e.window.event == SDL_WINDOWEVENT_CLOSE;
        default: return false;
    }
}

}  // namespace

BestRunReplayReport ReplayBestRun(const RecordedSession& run, const std::filesystem::path& dataDir) {
    BestRunReplayReport report;
    report.recorded = BestRun::FactsOf(run, "the best run");
    const auto engine = MakeReplayEngine(run, dataDir, true);
    DesktopSession desktop(*engine);
    if (const auto sizes = SizesAtSceneStart(run)) desktop.SetSizes(*sizes);
    {
        const Engine::Scope scope(*engine);
        FrameTape::StartSceneAgain(report.recorded.start);
    }
    report.framesRun = run.Play(*engine, desktop, [&](int frame) {
        const Engine::Scope scope(*engine);
        NoteScore(report, frame);
    });
    return report;
}

void WatchBestRun(const RecordedSession& run, Window& window, const std::filesystem::path& dataDir) {
    const BestRunFacts facts = BestRun::FactsOf(run, "the best run");
    const auto engine = MakeReplayEngine(run, dataDir, false);
    GameLoop loop(*engine, window);
    // The watched run looks by itself: the player's mouse stays free.
    loop.GetSession().SetMayHoldPointer(false);
    if (const auto sizes = SizesAtSceneStart(run)) loop.GetSession().SetSizes(*sizes);
    {
        const Engine::Scope scope(*engine);
        FrameTape::StartSceneAgain(facts.start);
    }
    bool quit = false;
    const auto watch = [&quit](const SDL_Event& e) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) quit = true;
        return !EndsWatching(e);
    };
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 due = SDL_GetPerformanceCounter();
    bool stopped = false;
    for (const RecordedFrameStep& step : run.frames) {
        if (!loop.StepRecorded(step, watch)) {
            stopped = true;
            break;
        }
        // Each frame stays up for as long as it took when it was played.
        due += Uint64(step.realSeconds * double(frequency));
        const Uint64 now = SDL_GetPerformanceCounter();
        if (due > now) SDL_Delay(Uint32(double(due - now) * 1000.0 / double(frequency)));
        else due = now;
    }
    for (Uint64 until = SDL_GetPerformanceCounter() + Uint64(kHoldLastPicture * double(frequency));
         !stopped && SDL_GetPerformanceCounter() < until;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!watch(e)) stopped = true;
        SDL_Delay(15);
    }
    if (quit) {
        SDL_Event again{};
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
    }
    Log::Info("BestRun: watched story " + std::to_string(facts.story) + " level " + std::to_string(facts.level));
}

}  // namespace cw
