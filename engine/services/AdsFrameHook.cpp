#include "engine/services/AdsFrameHook.h"

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AdsConfig.h"
#include "engine/services/AdsService.h"
#include "engine/core/MainThreadDispatcher.h"

namespace cw {

int AdsFrameHook::Attach(World& world) { return world.AddFrameHook(FramePhase::Begin, [] { Step(); }); }

void AdsFrameHook::Step() {
    // Tick waits until every report due by now has been posted, so this frame's drain sees them.
    AdsService::Instance().Tick(World::Current().GetTime().realTime);
    MainThreadDispatcher::Instance().RunPending();
}

namespace {

// Each engine starts the stand-in afresh from the data folder's ads.json, on the engine's clock.
const bool kAdsStartup = [] {
    Engine::AddStartupHook([](Engine& engine) {
        AdsService::Instance().Reset(AdsConfig::LoadFromFolder(engine.GetDataDir()));
        AdsFrameHook::Attach(engine.GetWorld());
    });
    return true;
}();

}  // namespace
}  // namespace cw
