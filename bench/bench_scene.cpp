// Loading a scene file of 2,000 objects (target: under 30 ms), the executable's start-up to its
// first frame (target: under 50 ms), and unloading a scene of many siblings (target: its cost grows
// with the objects freed, about 1 ms for 2,000).
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

class BenchSceneProbe : public cw::Component {
public:
    static void Register(cw::TypeBuilder<BenchSceneProbe>& t) {
        t.Field("speed", &BenchSceneProbe::speed, cw::FieldMode::Designer);
        t.Field("label", &BenchSceneProbe::label, cw::FieldMode::Designer);
        t.Field("target", &BenchSceneProbe::target, cw::FieldMode::Designer);
    }
    float speed = 1.0f;
    std::string label;
    cw::Ref<cw::SceneObject> target;
};
CW_REGISTER_TYPE(BenchSceneProbe)

std::filesystem::path WriteScene(int objects) {
    const auto root = std::filesystem::temp_directory_path() / ("crosswind-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "scenes");
    cw::Json groups = cw::Json::array();
    const int perGroup = 20;
    for (int g = 0; g < objects / perGroup; ++g) {
        cw::Json children = cw::Json::array();
        // Starts at 1 because the group itself counts towards perGroup: 1 group + 19 children = 20
        // objects, and 100 such groups make 2000.
        for (int i = 1; i < perGroup; ++i) {
            children.push_back({{"name", "Item " + std::to_string(i)},
                                {"transform", {{"position", {i, 0, g}}, {"rotation", {0, i * 10, 0}}}},
                                {"components", {{{"type", "BenchSceneProbe"},
                                                 {"fields", {{"speed", i * 0.5}, {"label", "item"},
                                                             {"target", "@Group " + std::to_string(g)}}}}}}});
        }
        groups.push_back({{"name", "Group " + std::to_string(g)}, {"children", children}});
    }
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before a load reads it.
    std::ofstream(root / "scenes" / "Big.json") << cw::Json{{"objects", groups}}.dump();
    return root;
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    const auto root = WriteScene(2000);
    cw::Assets::SetRoot(root);
    cw::World world;
    for (auto _ : state) {
        cw::Assets::ClearCache();  // read and parse the file every time, as a first load does
        std::string error;
        if (!cw::SceneManager::LoadSceneNow("Big", &error)) state.SkipWithError(error.c_str());
    }
    // Written by hand, so keep it equal to the count passed to WriteScene above.
    state.counters["objects"] = 2000;
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

// A scene whose one root holds N siblings, unloaded: each iteration builds it untimed.
void BM_UnloadSiblings(benchmark::State& state) {
    cw::World world;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        cw::Scene& scene = world.CreateScene("Wide", 1);
        cw::SceneObject* row = world.CreateObject("Row", nullptr, &scene);
        for (int i = 0; i < count; ++i) world.CreateObject("Item", row);
        state.ResumeTiming();
        world.UnloadScene(scene);
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_UnloadSiblings)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

// The whole executable: start, read a one-frame script against the small demo scene, exit.
void BM_ExecutableStartToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("crosswind-bench-start-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.json") << R"([{"load": "Demo"}, {"frames": 1}])";
    // The data folder sits inside dir, so the clean-up at the end removes what the runs leave
    // there too.
    const std::string command = std::string(CROSSWIND_BINARY) + " --headless --script " + (dir / "one.json").string() +
                                " --data-dir " + (dir / "data").string() + " > /dev/null 2>&1";
    for (auto _ : state) {
        // system() waits for the child to exit, so each time also covers the shell and the
        // program's shutdown.
        if (std::system(command.c_str()) != 0) state.SkipWithError("the executable failed");
    }
    std::filesystem::remove_all(dir);
}
// The count is fixed because the library would otherwise size the run by this process's own CPU
// time, which hardly grows while it waits for the child.
BENCHMARK(BM_ExecutableStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
