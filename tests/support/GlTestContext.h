// A hidden SDL window with an OpenGL 3.3 core context for the drawing tests, made once per test
// suite. Without a display (no DISPLAY or WAYLAND_DISPLAY, e.g. outside xvfb-run) the tests skip.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace cw::test {

class GlTestContext {
public:
    // Empty when the context is ready; otherwise why the tests must skip.
    static std::string Open() {
        GlTestContext& c = Instance();
        if (c.context) return {};
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wayland || !*wayland)) return "no display: run the drawing tests under xvfb-run";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("SDL video does not start: ") + SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        c.window = SDL_CreateWindow("crosswind render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 180,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!c.window) return std::string("no OpenGL window: ") + SDL_GetError();
        c.context = SDL_GL_CreateContext(c.window);
        if (!c.context) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return {};
    }

    static void Close() {
        GlTestContext& c = Instance();
        if (c.context) SDL_GL_DeleteContext(c.context);
        if (c.window) SDL_DestroyWindow(c.window);
        // SDL's video stays up: quitting it unloads the GL driver, whose leftovers could then no
        // longer be told apart from our own leaks (the window never quits it either).
        c.context = nullptr;
        c.window = nullptr;
    }

private:
    static GlTestContext& Instance() {
        static GlTestContext c;
        return c;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace cw::test
