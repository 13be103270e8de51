// The game clock (scaled by the time scale), the real clock, and their frame steps, as game code
// reads them. All values belong to the current World.
#pragma once

#include <cstdint>

namespace cw {

struct TimeState {
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double realTime = 0.0;
    float deltaTime = 0.0f;          // game step of this frame
    float realDeltaTime = 0.0f;  // real step of this frame
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float GetTimeScale();
    // Any value at or above 0; negative values are refused (kept at 0) with a log line.
    static void SetTimeScale(float scale);
    // The game step (the fixed step inside OnPhysicsStep).
    static float DeltaTime();
    static float RealDeltaTime();
    static float FixedDeltaTime();
    static double GameTime();
    static double RealTime();
    static std::int64_t FrameCount();
};

}  // namespace cw
