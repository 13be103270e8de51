// A service that belongs to one World: the input state, the UI's pointer and focus, the physics,
// the audio, the screen, the ads frame hook. The engine attaches them where it is put together;
// a bare World (tests, tools) makes each on first use. They go with their world, after its
// scenes, so components can still reach them from OnDisabled and OnDestroyed.
#pragma once

namespace cw {

class WorldSubsystem {
public:
    WorldSubsystem() = default;
    WorldSubsystem(const WorldSubsystem&) = delete;
    WorldSubsystem& operator=(const WorldSubsystem&) = delete;
    virtual ~WorldSubsystem() = default;
};

}  // namespace cw
