// Turns the real time measured between two frames into the step the frame is given. A gap longer
// than a quarter second (the machine suspended, a breakpoint, a window being dragged) is given as
// one ordinary frame, so no countdown, wait or routine jumps by the time the game was not running.
#pragma once

namespace cw {

class FrameStepFilter {
public:
    // The longest measured time still taken as it is.
    static constexpr double MaxOrdinarySeconds = 0.25;
    // What a gap becomes before any ordinary frame was measured.
    static constexpr double DefaultSeconds = 1.0 / 60.0;

    // `measuredSeconds` as it is when ordinary (remembered as the last ordinary step); else the
    // last ordinary step. A negative or non-numeric reading counts as no time.
    double Next(double measuredSeconds);

private:
    double lastOrdinary = DefaultSeconds;
};

}  // namespace cw
