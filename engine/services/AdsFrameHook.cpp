#include "engine/services/AdsFrameHook.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/services/AdsService.h"

namespace cw {

namespace {

// The world's record of its step, so it is added once and can be taken out again.
struct AdsFrameStep : WorldSubsystem {
    int hookId = 0;
};

}  // namespace

void AdsFrameHook::Attach(World& world) {
    if (world.FindSubsystem<AdsFrameStep>()) return;
    World* target = &world;
    world.AttachSubsystem<AdsFrameStep>().hookId = world.AddFrameHook(FramePhase::Begin, [target] { Step(*target); });
}

void AdsFrameHook::Detach(World& world) {
    const AdsFrameStep* step = world.FindSubsystem<AdsFrameStep>();
    if (!step) return;
    world.RemoveFrameHook(step->hookId);
    world.DetachSubsystem<AdsFrameStep>();
}

bool AdsFrameHook::IsAttached(const World& world) { return world.FindSubsystem<AdsFrameStep>() != nullptr; }

void AdsFrameHook::Step(World& world) {
    // Tick waits until every report due by now has been posted, so this frame's drain sees them.
    AdsService::Instance().Tick(world.GetTime().realTime);
    world.GetDispatcher().RunPending();
}

}  // namespace cw
