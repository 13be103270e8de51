// Drives the ads stand-in from the frame: at each frame's begin the service's clock follows the
// world's real clock, then what its worker posted for the main thread runs. The engine attaches
// it at start-up; tests attach it to a bare World.
#pragma once

namespace cw {

class World;

class AdsFrameHook {
public:
    // Adds the per-frame step to `world`'s begin-of-frame work; returns the id for
    // World::RemoveFrameHook.
    static int Attach(World& world);
    // One step: AdsService::Instance().Tick(current world's real time), then
    // MainThreadDispatcher::Instance().RunPending(); then the game's sound is held while a
    // full-screen advert is on screen and released once it has gone.
    static void Step();
};

}  // namespace cw
