/*
 * Answers clock queries from the TimeState of the current World, so these functions need a World
 * to exist and hold no state of their own.
 */
#include "engine/core/Time.h"

#include "engine/core/FrameOrder.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace cw {

float Time::GetTimeScale() { return World::Current().GetTime().timeScale; }

void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused too; a refused value sets the scale
    // to 0, not back to what it was.
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused: it must be a finite value at or above 0");
        World::Current().GetTime().timeScale = 0.0f;
        return;
    }
    World::Current().GetTime().timeScale = scale;
}

float Time::DeltaTime() {
    const TimeState& t = World::Current().GetTime();
    return t.inFixedStep ? kFixedStep : t.deltaTime;
}
float Time::RealDeltaTime() { return World::Current().GetTime().realDeltaTime; }
float Time::FixedDeltaTime() { return kFixedStep; }
double Time::GameTime() { return World::Current().GetTime().gameTime; }
double Time::RealTime() { return World::Current().GetTime().realTime; }
std::int64_t Time::FrameCount() { return World::Current().GetTime().frameCount; }

}  // namespace cw
