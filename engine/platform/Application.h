// The application's life as the device reports it: going to the background and coming back
// raise OnAppPaused on every listening component.
#pragma once

namespace cw {

class Application {
public:
    // Forwards to the current World; without one it only logs.
    static void SetPaused(bool paused);
    static bool IsPaused();

    // Whether the window losing the focus pauses the application (on in a fresh world); off, the
    // game runs on behind other windows. A minimised window pauses it either way.
    static void SetPauseOnFocusLoss(bool pause);
    static bool PausesOnFocusLoss();
};

}  // namespace cw
