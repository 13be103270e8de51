// The profile's resolution step (1 "480p", 2 "720p", 3 "1080p") as the height the game draws at.
// On the desktop the step really changes the drawing size, at start and whenever it is stored.
#pragma once

namespace cw {

class ResolutionStep {
public:
    // The drawing height of a step; 0 (the window's own height) for a step outside 1 to 3.
    static int HeightOf(int step);
    // Sets the engine's drawing height from a step.
    static void Apply(int step);
};

}  // namespace cw
