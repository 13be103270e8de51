// The screen the game draws on: the drawing size in pixels (what the camera and the UI lay out
// in), the window's drawable it is scaled onto, and whether the device may dim and sleep.
// It belongs to the current World: a fresh one is 1280 x 720 drawn at the window's height, with
// the system's sleep setting.
#pragma once

#include <cstdint>

namespace cw {

class Screen {
public:
    // Whether the screen stays on while the game runs (no dimming, no screen saver); off leaves
    // it to the system's setting.
    static void KeepAwake(bool awake);
    static bool IsKeptAwake();

    // --- the drawing size ---------------------------------------------------------------------
    // The size the game draws at; the camera's aspect and the UI's layout follow it.
    static int GetWidth();
    static int GetHeight();
    // Sizes below 1 pixel count as 1 (a minimised window must not make the aspect infinite).
    // Sets the drawing size directly (headless runs, tests); the next SetDrawableSize replaces it.
    static void SetWidth(int pixels);
    static void SetHeight(int pixels);
    static void SetSize(int width, int height);

    // The height the game draws at (480, 720, 1080, ...), its width following the window's
    // aspect; 0 draws at the window's own drawable height. Negative values count as 0.
    static void SetRenderHeight(int pixels);
    static int GetRenderHeight();

    // --- the window ---------------------------------------------------------------------------
    // The window's drawable in pixels (high-DPI pixels, not window points), kept current by the
    // window each frame; recomputes the drawing size from it and the render height.
    static void SetDrawableSize(int width, int height);
    static int GetDrawableWidth();
    static int GetDrawableHeight();

    // --- how the window shows the game ----------------------------------------------------------
    // What the game asks of the window; the window's loop puts it in force, at the latest by the
    // end of the frame that asked. A fresh world asks for a window with vsync and no frame cap.
    // A hold (the command line's --fullscreen or --fps, F11) wins over what the game asks for the
    // rest of the run, until released: a player's own choice in the settings releases it.
    static void SetFullscreen(bool fullscreen);
    static void HoldFullscreen(bool fullscreen);
    static void ReleaseFullscreenHold();
    // The hold when there is one, else what the game asked.
    static bool IsFullscreen();
    // Whether swaps are to wait for the display's refresh.
    static void SetVsync(bool vsync);
    static bool WantsVsync();
    // At most this many frames a second; 0 (or less) for no cap.
    static void SetFrameCap(int framesPerSecond);
    static void HoldFrameCap(int framesPerSecond);
    static void ReleaseFrameCapHold();
    // The hold when there is one, else what the game asked.
    static int GetFrameCap();
    // Moves with every change of the above: the loop looks again only when it moved.
    static std::uint64_t DisplayStamp();
};

}  // namespace cw
