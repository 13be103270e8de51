#include "engine/runtime/FrameStepFilter.h"

namespace cw {

double FrameStepFilter::Next(double measuredSeconds) {
    if (!(measuredSeconds >= 0.0)) return 0.0;
    if (measuredSeconds > MaxOrdinarySeconds) return lastOrdinary;
    // A frame of no time says nothing about how long frames take.
    if (measuredSeconds > 0.0) lastOrdinary = measuredSeconds;
    return measuredSeconds;
}

}  // namespace cw
