// What a frame pays for the key bindings stored in the profile: the look-up the first-person
// controller makes every frame, against the read of the whole entry it used to make, with a
// bindings entry of 10 MB (an edited profile; a real one holds a few dozen bytes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/AimSettings.h"

namespace {

namespace fs = std::filesystem;

struct BindingsProfile {
    BindingsProfile() : folder(fs::temp_directory_path() / ("crosswind-bench-profile-" + std::to_string(getpid()))) {
        fs::remove_all(folder);
        cw::EngineOptions options;
        options.dataDir = folder.string();
        options.echoLog = false;
        engine = std::make_unique<cw::Engine>(options);
        std::string text = "Fire1=G";
        text.resize(std::size_t(10) << 20, ';');
        engine->GetStore().SetString(cw::AimSettings::InputBindingsPref, text);
        cw::AimSettings::ApplyBindings();
    }
    ~BindingsProfile() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::unique_ptr<cw::Engine> engine;
};

void BM_ApplyBindingsEachFrame(benchmark::State& state) {
    const BindingsProfile profile;
    for (auto _ : state) cw::AimSettings::ApplyBindings();
}
BENCHMARK(BM_ApplyBindingsEachFrame)->Unit(benchmark::kMicrosecond);

// The work each frame did before: the whole entry read from the store.
void BM_ReadBindingsEntryEachFrame(benchmark::State& state) {
    const BindingsProfile profile;
    for (auto _ : state) benchmark::DoNotOptimize(cw::ProfileStore::GetString(cw::AimSettings::InputBindingsPref));
}
BENCHMARK(BM_ReadBindingsEntryEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    cw::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
