// What a frame is given for the time measured since the last one: ordinary steps as they are, a
// gap (a suspend, a breakpoint) as the last ordinary step.
#include "engine/runtime/FrameStepFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cw {
namespace {

TEST(FrameStepFilter, AGapRunsAsTheLastOrdinaryFrame) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double measured;
        double given;
    } frames[] = {
        {30.0, FrameStepFilter::DefaultSeconds},  // no ordinary frame yet
        {0.02, 0.02},
        {0.25, 0.25},                            // a quarter second is still a frame
        {0.2500001, 0.25},
        {0.016, 0.016},
        {3600.0, 0.016},
        {30.0, 0.016},                           // a gap after a gap: still the ordinary step
        {0.0, 0.0},                              // no time is no time, and not the new ordinary
        {1e9, 0.016},
        {-5.0, 0.0},                             // a clock gone backwards gives nothing
        {nan, 0.0},
        {std::numeric_limits<double>::infinity(), 0.016},
    };
    FrameStepFilter filter;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.measured);
        EXPECT_EQ(filter.Next(f.measured), f.given);
    }
}

}  // namespace
}  // namespace cw
