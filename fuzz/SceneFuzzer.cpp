// Fuzzes the scene and prefab reader and what the built objects do in their first frames. The
// input is up to four files, split at lines that read "#next": the first is read as a scene file
// and as a prefab file, the others are written beside it as fuzz/Chain1.json ... fuzz/Chain3.json,
// so a prefab chain can spread over several files ("prefab": "fuzz/Chain1.json"). A scene that
// builds is attached and runs a few frames in a headless engine, then is unloaded.
// A bad file must end in one SceneError; anything else (a crash, another exception, a sanitizer
// report, a hang) is a fault.
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"
#include "fuzz/FuzzSupport.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kSeparator = "\n#next\n";
constexpr std::size_t kFiles = 4;
constexpr int kFrames = 3;

std::vector<std::string_view> SplitFiles(std::string_view input) {
    std::vector<std::string_view> files;
    while (files.size() + 1 < kFiles) {
        const auto at = input.find(kSeparator);
        if (at == std::string_view::npos) break;
        files.push_back(input.substr(0, at));
        input.remove_prefix(at + kSeparator.size());
    }
    files.push_back(input);
    return files;
}

// Everything the frames made or kept goes, so each input starts from an empty world.
void ClearWorld(cw::World& world) {
    for (cw::Scene* scene : world.GetScenes())
        if (scene != &world.GetPersistentScene()) world.UnloadScene(*scene);
    while (!world.GetPersistentScene().GetRoots().empty())
        world.DestroyImmediate(world.GetPersistentScene().GetRoots().front().get());
}

void RunFrames(cw::Engine& engine, std::vector<std::shared_ptr<cw::SceneObject>> roots) {
    cw::World& world = engine.GetWorld();
    cw::Scene& scene = world.CreateScene("FuzzInput", 99);
    world.SetActiveScene(&scene);
    world.AttachRoots(scene, std::move(roots));
    for (int i = 0; i < kFrames; ++i) engine.Frame(1.0 / 60.0);
    ClearWorld(world);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzAssets assets;
    static const cw::fuzz::FuzzFolder dataFolder("scene");
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    static cw::Engine engine([] {
        cw::EngineOptions options;
        options.dataDir = dataFolder.path.string();
        options.echoLog = false;
        options.seed = 1;
        return options;
    }());
    const auto files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    // Every chain file is written, empty when the input has none, so nothing of an earlier input stays.
    for (std::size_t i = 1; i < kFiles; ++i) {
        const std::string_view text = i < files.size() ? files[i] : std::string_view();
        assets.Write("Chain" + std::to_string(i) + ".json", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    const std::string file = assets.Write("Input.json", reinterpret_cast<const std::uint8_t*>(files[0].data()), files[0].size());
    try {
        const auto document = cw::Assets::LoadJson(file);
        cw::SceneBuilder builder(file);
        auto roots = builder.BuildScene(*document);
        builder.Finish();
        RunFrames(engine, std::move(roots));
    } catch (const cw::SceneError&) {
    }
    try {
        cw::SceneBuilder builder(file);
        // The tree must outlive Finish, which resolves references inside it.
        const auto root = builder.BuildPrefab(cw::Prefab{file});
        builder.Finish();
    } catch (const cw::SceneError&) {
    }
    cw::Log::TakeLines();
    return 0;
}
