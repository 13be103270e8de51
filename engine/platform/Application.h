// The application's life as the device reports it: going to the background and coming back
// raise OnAppPaused on every listening component.
#pragma once

namespace cw {

class Application {
public:
    // Forwards to the current World; without one it only logs.
    static void SetPaused(bool paused);
    static bool IsPaused();
};

}  // namespace cw
