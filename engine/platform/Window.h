// The game's desktop window: SDL2 with an OpenGL 3.3 core context (functions loaded by libepoxy),
// resizable, high-DPI aware, windowed or desktop fullscreen, vsync when the driver allows it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;
union SDL_Event;

namespace cw {

struct WindowOptions {
    std::string title = "Crosswind";
    int width = 1280;   // window points (not high-DPI pixels)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // False keeps the window unmapped: it shows nothing and never takes the focus, while drawing
    // and screenshots work as usual (tests that share one display, off-screen runs).
    bool visible = true;
};

class Window {
public:
    // Opens the window and makes its context current. Returns nullptr and sets `error` when no
    // display or no OpenGL 3.3 core context can be had (the message says what failed).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // "1280x720" -> 1280, 720. False with a message for anything else, or for a side outside
    // MinSide..MaxSide.
    static bool ParseSize(std::string_view text, int& width, int& height, std::string* error = nullptr);
    static constexpr int MinSide = 64;
    static constexpr int MaxSide = 16384;

    // --- size ----------------------------------------------------------------------------------
    // In window points: what mouse coordinates are measured in.
    void GetSize(int& width, int& height) const;
    // In pixels of the OpenGL drawable: larger than the size on a high-DPI display.
    void GetDrawableSize(int& width, int& height) const;
    void SetSize(int width, int height);

    // --- fullscreen ----------------------------------------------------------------------------
    // Desktop fullscreen (the desktop's own mode, no mode switch).
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    // --- drawing -------------------------------------------------------------------------------
    // 1 waits for the display's refresh, 0 does not; false when the driver refuses.
    bool SetSwapInterval(int interval);
    // Whether swapping waits for the display's refresh (the driver took interval 1 last).
    bool HasVsync() const { return vsync; }
    // The refresh rate of the display the window is on, in hertz; 0 when the system does not say.
    int GetRefreshRate() const;
    void Swap();

    // --- messages ------------------------------------------------------------------------------
    // A dialog over the window with `text` and one button to close it; returns once the player
    // has closed it (at once, false, when the system can show none).
    bool ShowError(const std::string& title, const std::string& text) const;

    // Whether a window event is about this window.
    bool Owns(const SDL_Event& event) const;
    unsigned GetId() const;
    SDL_Window* GetHandle() const { return window.get(); }

private:
    Window() = default;

    // Declared in the order they are made; destroyed the other way round.
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    struct ContextDeleter {
        void operator()(void* c) const;
    };
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, ContextDeleter> context;  // the SDL_GLContext
    bool vsync = false;
};

}  // namespace cw
