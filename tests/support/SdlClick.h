// A person's left click as SDL delivers it: button down and up at a point of the drawing,
// converted to the window's points (top-left origin), for window tests and benchmarks.
#pragma once

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <array>

namespace cw::test {

inline std::array<SDL_Event, 2> LeftClickEvents(const Window& window, glm::vec2 drawingPoint) {
    int ww = 0;
    int wh = 0;
    window.GetSize(ww, wh);
    const float x = drawingPoint.x * float(ww) / float(Screen::GetWidth());
    const float y = (float(Screen::GetHeight()) - drawingPoint.y) * float(wh) / float(Screen::GetHeight());
    std::array<SDL_Event, 2> events{};
    const Uint32 types[] = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP};
    for (int i = 0; i < 2; ++i) {
        SDL_Event& e = events[std::size_t(i)];
        e.type = types[i];
        e.common.timestamp = SDL_GetTicks();
        e.button.windowID = window.GetId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = i == 0 ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(x);
        e.button.y = int(y);
    }
    return events;
}

}  // namespace cw::test
