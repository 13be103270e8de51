// Drives the ads stand-in from the frame: at each frame's begin the service's clock follows the
// world's real clock, then what its worker posted for the main thread runs. The engine attaches
// it where it is put together; tests attach it to a bare World.
#pragma once

namespace cw {

class World;

class AdsFrameHook {
public:
    // Adds the per-frame step to `world`'s begin-of-frame work, once: attaching again keeps the
    // step there is. The step goes with the world, or with Detach.
    static void Attach(World& world);
    static void Detach(World& world);
    static bool IsAttached(const World& world);
    // One step of `world`: AdsService::Instance().Tick(its real time), then its dispatcher's
    // RunPending().
    static void Step(World& world);
};

}  // namespace cw
