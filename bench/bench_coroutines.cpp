// Starting 1,000 coroutines that each wait once on the game clock, and ticking frames until every
// one has finished: the cost of the coroutine frames, the scheduler's per-frame walk and clean-up.
#include <benchmark/benchmark.h>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>

namespace {

class BenchRoutineOwner : public cw::Component {
public:
    static void Register(cw::TypeBuilder<BenchRoutineOwner>&) {}
};
CW_REGISTER_TYPE(BenchRoutineOwner)

cw::Coroutine WaitOnce(int& finished) {
    co_await cw::WaitGameSeconds{0.05f};  // three or four frames at 60 per second
    ++finished;
}

constexpr int kRoutines = 1000;

void BM_Coroutines1000(benchmark::State& state) {
    cw::World world;
    cw::Log::SetEcho(false);  // the world's log
    auto* owner = world.CreateObject("Owner")->AddComponent<BenchRoutineOwner>();
    world.Tick(1.0 / 60.0);
    std::int64_t frames = 0;
    for (auto _ : state) {
        int finished = 0;
        for (int i = 0; i < kRoutines; ++i) owner->StartRoutine(WaitOnce(finished));
        while (world.RunningCoroutineCount() > 0) {
            world.Tick(1.0 / 60.0);
            ++frames;
        }
        if (finished != kRoutines) {
            state.SkipWithError("not every routine finished");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
    state.counters["frames_per_batch"] = double(frames) / double(std::max<std::int64_t>(state.iterations(), 1));
}
// "Time" is one batch: 1,000 starts and the frames until the last one finishes.
BENCHMARK(BM_Coroutines1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
