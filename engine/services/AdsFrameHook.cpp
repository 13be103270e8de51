#include "engine/services/AdsFrameHook.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AdsConfig.h"
#include "engine/services/AdsService.h"
#include "engine/services/MainThreadDispatcher.h"

namespace cw {

namespace {

// A full-screen advert takes the game's sound, as on a phone, and gives it back when it closes.
// The ad inspector is a tool over the game, not an advert: the game keeps its sound.
void HoldSoundUnderAdvert() {
    const std::string onScreen = AdsService::Instance().OnScreen();
    const bool hold = !onScreen.empty() && onScreen != AdKindName(AdKind::AdInspector);
    Mixer& mixer = AudioSystem::GetMixer();
    if (mixer.IsHeld() == hold) return;
    mixer.SetHeld(hold);
    Log::Info(hold ? "Sound paused while the advert is on screen" : "Sound resumed after the advert");
}

}  // namespace

int AdsFrameHook::Attach(World& world) { return world.AddFrameHook(FramePhase::Begin, [] { Step(); }); }

void AdsFrameHook::Step() {
    // Tick waits until every report due by now has been posted, so this frame's drain sees them.
    AdsService::Instance().Tick(World::Current().GetTime().realTime);
    MainThreadDispatcher::Instance().RunPending();
    HoldSoundUnderAdvert();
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
