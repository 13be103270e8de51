#include "engine/platform/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <charconv>
#include <cstdlib>

namespace cw {

void Window::WindowDeleter::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void Window::ContextDeleter::operator()(void* c) const { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(c)); }

namespace {

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool ParseSide(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

bool Window::ParseSize(std::string_view text, int& width, int& height, std::string* error) {
    const auto x = text.find_first_of("xX");
    int w = 0;
    int h = 0;
    if (x == std::string_view::npos || !ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h))
        return Fail(error, "expected WIDTHxHEIGHT in pixels, like 1280x720, not '" + std::string(text) + "'");
    if (w < MinSide || h < MinSide || w > MaxSide || h > MaxSide)
        return Fail(error, "each side must be between " + std::to_string(MinSide) + " and " + std::to_string(MaxSide) +
                               " pixels, not " + std::to_string(w) + "x" + std::to_string(h));
    width = w;
    height = h;
    return true;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    const auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        Fail(error, what + ": " + SDL_GetError());
        return nullptr;
    };
    // Before the video subsystem starts: a lost focus must not minimise a fullscreen window
    // behind the player's back (it pauses the game instead).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Touches arrive as finger events; the mouse events SDL would make from them are ignored.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL's video and gamepad subsystems stay up once started, until the process ends: quitting
    // them unloads the OpenGL driver, whose own bookkeeping then reads as leaked memory in the
    // sanitizer build, and a later window (tests open several) starts faster.
    constexpr Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
    if (SDL_WasInit(subsystems) != subsystems && SDL_InitSubSystem(subsystems) != 0) return fail("cannot open the display");
    std::unique_ptr<Window> self(new Window());
    // With no display SDL falls back to drawing off screen, which nobody would see: that
    // driver is used only when asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::string where = " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        if (display && *display) where = std::string(" (DISPLAY=") + display + ")";
        else if (wayland && *wayland) where = std::string(" (WAYLAND_DISPLAY=") + wayland + ")";
        Fail(error, "cannot open the display: no X11 or Wayland display could be reached" + where);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // a later attempt may find a display
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!options.visible) flags |= SDL_WINDOW_HIDDEN;
    self->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags));
    if (!self->window) return fail("cannot open a window");
    SDL_SetWindowMinimumSize(self->window.get(), MinSide, MinSide);

    self->context.reset(SDL_GL_CreateContext(self->window.get()));
    if (!self->context) return fail("cannot create an OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(self->window.get(), self->context.get()) != 0) return fail("cannot use the OpenGL context");
    if (epoxy_gl_version() < 33) {
        Fail(error, "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
                        std::to_string(epoxy_gl_version() % 10) + "; the game needs 3.3");
        return nullptr;
    }
    const bool vsync = options.vsync && self->SetSwapInterval(1);
    if (!vsync) self->SetSwapInterval(0);

    int dw = 0;
    int dh = 0;
    self->GetDrawableSize(dw, dh);
    // The size the window really got (fullscreen, a window manager's limits), not the one asked for.
    int w = 0;
    int h = 0;
    self->GetSize(w, h);
    Log::Info("Window: " + driver + ", " + std::to_string(w) + "x" + std::to_string(h) + " points, " +
              std::to_string(dw) + "x" + std::to_string(dh) + " pixels, " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (vsync ? ", vsync" : ", no vsync"));
    return self;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context) SDL_GL_MakeCurrent(window.get(), nullptr);
    context.reset();
    window.reset();
}

void Window::GetSize(int& width, int& height) const { SDL_GetWindowSize(window.get(), &width, &height); }

void Window::GetDrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window.get(), &width, &height); }

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window.get(), width, height); }

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Window: cannot ") + (fullscreen ? "enter" : "leave") + " fullscreen: " + SDL_GetError());
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::SetSwapInterval(int interval) {
    const bool taken = SDL_GL_SetSwapInterval(interval) == 0;
    if (taken) vsync = interval != 0;
    else if (interval != 0) vsync = false;
    return taken;
}

int Window::GetRefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window.get(), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    const int display = SDL_GetWindowDisplayIndex(window.get());
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 0;
}

void Window::Swap() { SDL_GL_SwapWindow(window.get()); }

bool Window::Owns(const SDL_Event& event) const { return event.type == SDL_WINDOWEVENT && event.window.windowID == GetId(); }

unsigned Window::GetId() const { return SDL_GetWindowID(window.get()); }

bool Window::ShowError(const std::string& title, const std::string& text) const {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window.get()) == 0;
}

}  // namespace cw
