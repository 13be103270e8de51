// Fuzzes the data-asset reader ({"type": ..., "fields": {...}}): a bad file must end in one
// SceneError naming it.
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzAssets assets;
    static cw::World world;
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    const std::string file = assets.Write("Asset.json", data, size);
    try {
        cw::Assets::LoadDataAsset(file, nullptr);
    } catch (const cw::SceneError&) {
    }
    cw::Log::TakeLines();
    return 0;
}
