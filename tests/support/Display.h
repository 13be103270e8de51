// Whether there is a display to open windows on: the window tests skip without one (run them
// under xvfb-run).
#pragma once

#include <cstdlib>

namespace cw::test {

inline bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace cw::test
