#include "engine/runtime/GameLoop.h"

#include "engine/audio/AudioOutput.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FramePacer.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace cw {

GameLoop::GameLoop(Engine& engine, Window& window)
    : engine(engine),
      window(window),
      input(std::make_shared<DesktopInputSource>()),
      renderer(std::make_unique<Renderer>()),
      // Not a timeout value, so the first frame applies the current one (SDL starts with the
      // screen saver off whatever the game wants).
      sleepTimeout(std::numeric_limits<int>::min()) {
    Input::AddSource(input);
    UpdateSizes();
    // Without a sound device the game plays on the silent mixer, which still keeps time.
    AudioOutput::Open();
}

GameLoop::~GameLoop() {
    AudioOutput::Close();
    Input::RemoveSource(input.get());
}

// --- events --------------------------------------------------------------------------------------

void GameLoop::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Platform::Quit(); return;
        case SDL_WINDOWEVENT:
            if (!window.Owns(event)) return;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Platform::Quit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    input->ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised = true;
                    input->ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimised = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateSizes();
                    needsRedraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: needsRedraw = true; break;
                case SDL_WINDOWEVENT_LEAVE: input->ClearHover(); break;
                default: break;
            }
            SetPausedState();
            return;
        case SDL_KEYDOWN:
            if (event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
                window.ToggleFullscreen();
                UpdateSizes();
            }
            break;
        default: break;
    }
    input->HandleEvent(event);
}

void GameLoop::SetPausedState() {
    const bool shouldPause = minimised || !focused;
    if (shouldPause == paused) return;
    paused = shouldPause;
    Log::Info(paused ? "Window: in the background, the game pauses" : "Window: back in front, the game resumes");
    Application::SetPaused(paused);
    AudioOutput::SetPaused(paused);
}

// --- sizes ---------------------------------------------------------------------------------------

void GameLoop::UpdateSizes() {
    int dw = 0;
    int dh = 0;
    int ww = 0;
    int wh = 0;
    window.GetDrawableSize(dw, dh);
    window.GetSize(ww, wh);
    Screen::SetDrawableSize(dw, dh);
    UiSystem::SetScreenSize(float(Screen::GetWidth()), float(Screen::GetHeight()));
    input->SetPointerSpace(ww, wh, Screen::GetWidth(), Screen::GetHeight());
}

// --- the frame -----------------------------------------------------------------------------------

void GameLoop::Draw() {
    int dw = 0;
    int dh = 0;
    window.GetDrawableSize(dw, dh);
    renderer->SetPointer(input->GetHoverPoint());
    renderer->DrawFrame(Screen::GetWidth(), Screen::GetHeight(), dw, dh);
    window.Swap();
    needsRedraw = false;
    if (showStats) UpdateStats();
}

void GameLoop::UpdateStats() {
    ++statsFrames;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (statsSince == 0) statsSince = now;
    const double seconds = double(now - statsSince) / double(SDL_GetPerformanceFrequency());
    if (seconds < 0.5) return;
    const std::string title = "Crosswind - " + std::to_string(int(std::lround(double(statsFrames) / seconds))) + " fps, " +
                              std::to_string(renderer->GetDrawCallCount()) + " draw calls, " +
                              std::to_string(renderer->GetDrawnMeshCount()) + " meshes";
    SDL_SetWindowTitle(window.GetHandle(), title.c_str());
    statsFrames = 0;
    statsSince = now;
}

bool GameLoop::Step(double realSeconds, bool evenWhenPaused) {
    // Sizes first: the events' pointer positions are mapped with them, and the game may have
    // changed the render height during the last frame.
    UpdateSizes();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (engine.IsQuitRequested()) return false;

    if (const int timeout = Screen::GetSleepTimeout(); timeout != sleepTimeout) {
        sleepTimeout = timeout;
        if (timeout == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    if (paused && !evenWhenPaused) {
        // The World stands still; the window only shows it again when uncovered or resized.
        if (needsRedraw && !minimised) Draw();
        return true;
    }
    input->SetFrameSeconds(realSeconds);
    engine.Frame(realSeconds);
    // Again: the frame may have changed the render height, and the drawing lays out with it.
    UpdateSizes();
    if (!minimised) Draw();
    return !engine.IsQuitRequested();
}

int GameLoop::FrameRateCap(const GameLoopOptions& options, bool vsync, int displayRefreshRate) {
    if (options.framesPerSecond) return *options.framesPerSecond;
    if (vsync || options.fixedStep) return 0;
    return displayRefreshRate > 0 ? displayRefreshRate : 60;
}

int GameLoop::Run(const GameLoopOptions& options) {
    // A repeatable run does not wait for the display's refresh.
    if (options.fixedStep) window.SetSwapInterval(0);
    showStats = options.showStats;
    FramePacer pacer(FrameRateCap(options, window.HasVsync(), window.GetRefreshRate()));
    if (pacer.IsLimited())
        Log::Info("Window: at most " + std::to_string(int(std::lround(pacer.GetFramesPerSecond()))) + " frames a second" +
                  (options.framesPerSecond ? "" : " (the display's refresh; swaps do not wait for it)"));
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (options.frames == 0 || frames < options.frames) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double measured = std::min(MaxFrameSeconds, double(now - last) / frequency);
        last = now;
        // A counted run is automation: it finishes even in the background.
        if (!Step(options.fixedStep.value_or(measured), options.frames > 0)) break;
        ++frames;
        // Nothing runs in the background: wait for the window to come back without spinning.
        if (paused && options.frames == 0) SDL_WaitEventTimeout(nullptr, 100);
        else pacer.WaitForNextFrame();
    }
    if (!options.screenshot.empty() && !SaveScreenshot(options.screenshot)) return 1;
    return 0;
}

bool GameLoop::SaveScreenshot(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgba = renderer->ReadPixels(width, height);
    if (rgba.empty() || width <= 0 || height <= 0) {
        Log::Error("Screenshot: nothing has been drawn yet");
        return false;
    }
    if (!WritePng(file, width, height, rgba)) {
        Log::Error("Screenshot: cannot write " + file.string());
        return false;
    }
    Log::Info("Screenshot: wrote " + file.string() + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return true;
}

}  // namespace cw
