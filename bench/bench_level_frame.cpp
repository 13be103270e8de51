// One headless frame of the heaviest story level (story two level 11: the most objects live in
// play), played from its briefing's OK with no one at the controls: the thugs patrol, the clock
// runs, nothing is fired. Target: under 60 us per frame.
//
// BM_StoryLevelFrame/S/L measures any level; the one registered by default is the heaviest.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr double kStep = 1.0 / 60.0;
// Frames timed per run: 30 s of game time, well inside every level's limit, so the level is
// still being played when the last one is timed.
constexpr int kFrames = 1800;

// A level's play in a fresh engine and data folder, from the boot scene to its briefing's OK,
// the way a first session (and the autoplay bot) reaches it.
class LevelInPlay {
public:
    LevelInPlay(int story, int level)
        : folder(std::filesystem::temp_directory_path() / ("crosswind-bench-level-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(folder);
        cw::EngineOptions options;
        options.dataDir = folder.string();
        options.headless = true;
        options.seed = 1;
        options.echoLog = false;
        engine = std::make_unique<cw::Engine>(options);
        runner = std::make_unique<cw::ScenarioRunner>(*engine, quiet, kStep);
        Step({{"boot", true}});
        Step({{"frames", 2}});
        try {
            Step({{"click", "Canvas/GDPRPanel/Frame/LessRelevantButton"}});
        } catch (const cw::RunnerError&) {
            // No consent panel: nothing to click.
        }
        Step({{"seconds", 4}});
        Step({{"set_prefs", {{"Map", story}, {story == 1 ? "CurrentLevelOfStoryOne" : "CurrentLevelOfStoryTwo", level}}}});
        Step({{"load", story == 1 ? "StoryOne_Levels" : "StoryTwo_Levels"}});
        Step({{"frames", 2}});
        for (double waited = 0.0; waited < 40.0 && !confirmed; waited += 0.25) {
            std::string verb;
            confirmed = runner->RunStep(cw::Json{{"click", "Canvas/ObjectiveScreen/Panel/OkButton"}}, verb).get<bool>();
            if (!confirmed) Step({{"seconds", 0.25}});
        }
        Step({{"frames", 1}});  // the OK's own frame: the level starts
    }
    ~LevelInPlay() {
        runner.reset();
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    bool Confirmed() const { return confirmed; }
    void Frame() { runner->AdvanceFrames(1, kStep); }
    cw::World& GetWorld() { return engine->GetWorld(); }

private:
    void Step(const cw::Json& step) {
        std::string verb;
        runner->RunStep(step, verb);
    }

    std::filesystem::path folder;
    std::ostringstream quiet;
    std::unique_ptr<cw::Engine> engine;
    std::unique_ptr<cw::ScenarioRunner> runner;
    bool confirmed = false;
};

void BM_StoryLevelFrame(benchmark::State& state) {
    cw::Log::SetEcho(false);
    const int story = int(state.range(0));
    const int level = int(state.range(1));
    LevelInPlay play(story, level);
    if (!play.Confirmed()) {
        state.SkipWithError("the briefing's OK never took a click");
        return;
    }
    for (auto _ : state) play.Frame();

    int objects = 0, live = 0;
    play.GetWorld().ForEachObject([&](cw::SceneObject& o) {
        ++objects;
        if (o.IsActiveInScene()) ++live;
    });
    state.counters["objects"] = objects;
    state.counters["objects_live"] = live;
    state.counters["target_us"] = 60.0;
    state.counters["colliders"] = double(play.GetWorld().FindComponentsOfType(*cw::Registry::Get().Find("Collider")).size());
}
// "Time" is the cost of one frame, in microseconds.
BENCHMARK(BM_StoryLevelFrame)->Args({2, 11})->Iterations(kFrames)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
