// Fuzzes the scene and prefab reader: the input is read as a scene file and as a prefab file.
// A bad file must end in one SceneError; anything else (a crash, another exception, a
// sanitizer report) is a fault.
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzAssets assets;
    static cw::World world;
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    const std::string file = assets.Write("Input.json", data, size);
    try {
        const auto document = cw::Assets::LoadJson(file);
        cw::SceneBuilder builder(file);
        const auto roots = builder.BuildScene(*document);
        builder.Finish();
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
