// The cost of one frame of a mid-sized scene: 5,000 objects in a modest hierarchy, of which 200
// carry a component with a trivial OnFrame. The frame walks only the components that asked for
// per-frame work, so the 4,800 other objects should cost nothing. Target: under 3 us per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace {

class BenchUpdater : public cw::Component {
public:
    static void Register(cw::TypeBuilder<BenchUpdater>&) {}
    void OnFrame() override { value += 1.0f; }
    float value = 0.0f;
};
CW_REGISTER_TYPE(BenchUpdater)

constexpr int kRoots = 50, kChildren = 9, kGrandchildren = 10;  // 50 + 450 + 4,500 objects
constexpr int kObjects = kRoots * (1 + kChildren * (1 + kGrandchildren));
constexpr int kUpdaters = 200;

void BM_Frame5000Objects200Updaters(benchmark::State& state) {
    cw::World world;
    cw::Log::SetEcho(false);  // the world's log
    std::vector<cw::SceneObject*> all;
    all.reserve(kObjects);
    for (int r = 0; r < kRoots; ++r) {
        cw::SceneObject* root = world.CreateObject("Root" + std::to_string(r));
        all.push_back(root);
        for (int c = 0; c < kChildren; ++c) {
            cw::SceneObject* child = world.CreateObject("Child" + std::to_string(c), root);
            all.push_back(child);
            for (int g = 0; g < kGrandchildren; ++g) all.push_back(world.CreateObject("Leaf" + std::to_string(g), child));
        }
    }
    std::vector<BenchUpdater*> updaters;
    for (int i = 0; i < kUpdaters; ++i) updaters.push_back(all[std::size_t(i) * all.size() / kUpdaters]->AddComponent<BenchUpdater>());
    world.Tick(1.0 / 60.0);  // the start pass

    for (auto _ : state) world.Tick(1.0 / 60.0);

    const auto frames = double(state.iterations() + 1);
    for (BenchUpdater* u : updaters)
        if (frames < 16777216.0 && double(u->value) != frames) {  // a float counts exactly up to 2^24
            state.SkipWithError("an updater missed frames");
            break;
        }
    state.counters["objects"] = double(all.size());
    state.counters["updaters"] = double(updaters.size());
    state.counters["target_us"] = 3.0;
}
// "Time" is the cost of one frame, in microseconds.
BENCHMARK(BM_Frame5000Objects200Updaters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
