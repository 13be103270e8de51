#include "engine/runtime/GameLoop.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/RecordedSession.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace cw {

GameLoop::GameLoop(Engine& engine, Window& window)
    : engine(engine),
      window(window),
      session(std::make_unique<DesktopSession>(engine)),
      renderer(std::make_unique<Renderer>()) {
    UpdateSizes();
    // Without a sound device the game plays on the silent mixer, which still keeps time.
    AudioOutput::Open();
    // Every scene's frames are taped (FrameTape) for a replay that must run as they did: what
    // waits for a sound (the rifle's reload) ends by the frames' clock, as it does headless, not
    // by the device's buffers. The speakers still play it.
    AudioSystem::GetMixer().SetFramesKeepTime(true);
}

GameLoop::~GameLoop() {
    SetRecorder(nullptr);
    AudioOutput::Close();
}

DesktopInputSource& GameLoop::GetInput() { return session->GetInput(); }

void GameLoop::SetRecorder(SessionRecorder* recorder) { session->SetRecorder(recorder); }

// --- events --------------------------------------------------------------------------------------

void GameLoop::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        if (!window.Owns(event)) return;
        session->HandleEvent(event);
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
            needsRedraw = true;
        return;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
        // For this run only, as --fullscreen is: the stored setting stays the player's.
        Screen::HoldFullscreen(!window.IsFullscreen());
        ApplyDisplay();
    }
    session->HandleEvent(event);
}

void GameLoop::ApplyDisplay() {
    const std::uint64_t stamp = Screen::DisplayStamp();
    if (displayApplied == stamp) return;
    displayApplied = stamp;
    if (const bool fullscreen = Screen::IsFullscreen(); fullscreen != window.IsFullscreen()) {
        window.SetFullscreen(fullscreen);
        UpdateSizes();
        needsRedraw = true;
    }
    const bool vsync = Screen::WantsVsync() && !fixedStepRun;
    if (vsync != window.HasVsync()) window.SetSwapInterval(vsync ? 1 : 0);
}

// --- sizes ---------------------------------------------------------------------------------------

void GameLoop::UpdateSizes() {
    int dw = 0;
    int dh = 0;
    int ww = 0;
    int wh = 0;
    window.GetDrawableSize(dw, dh);
    window.GetSize(ww, wh);
    session->SetSizes(WindowSizes{ww, wh, dw, dh});
}

// --- the frame -----------------------------------------------------------------------------------

void GameLoop::Draw() {
    int dw = 0;
    int dh = 0;
    window.GetDrawableSize(dw, dh);
    renderer->SetPointer(session->GetInput().GetHoverPoint());
    // A window uncovered or resized is drawn whatever changed; otherwise a still picture is not
    // drawn again (nor swapped, so the window keeps showing it).
    drewLastStep = renderer->DrawFrame(Screen::GetWidth(), Screen::GetHeight(), dw, dh, !needsRedraw);
    if (drewLastStep) window.Swap();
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

bool GameLoop::Step(double realSeconds, bool evenWhenPaused, bool draw) {
    drewLastStep = false;
    // Sizes first: the events' pointer positions are mapped with them, and the game may have
    // changed the render height during the last frame.
    UpdateSizes();
    ApplyDisplay();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    if (engine.IsQuitRequested()) return false;

    if (const bool awake = Screen::IsKeptAwake(); !keptAwake || *keptAwake != awake) {
        keptAwake = awake;
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }

    // The session lays out again after the frame: it may have changed the render height.
    if (!session->RunFrame(realSeconds, evenWhenPaused)) {
        // The World stands still; the window only shows it again when uncovered or resized.
        if (draw && needsRedraw && !session->IsMinimised()) Draw();
        return true;
    }
    // The window itself may have changed too (fullscreen from the frame's code).
    ApplyDisplay();
    UpdateSizes();
    if (draw && !session->IsMinimised()) Draw();
    return !engine.IsQuitRequested();
}

bool GameLoop::StepRecorded(const RecordedFrameStep& step, const std::function<bool(const SDL_Event&)>& look) {
    drewLastStep = false;
    bool go = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED))
            needsRedraw = true;
        if (look && !look(event)) go = false;
    }
    if (!go) return false;
    // As a replay feeds a recording: laid out afresh, then the frame's events in their order.
    session->SetSizes(session->GetSizes());
    for (const RecordedEvent& recorded : step.events) {
        if (const auto* sizes = std::get_if<WindowSizes>(&recorded)) session->SetSizes(*sizes);
        else session->HandleEvent(std::get<SDL_Event>(recorded));
    }
    session->RunFrame(step.realSeconds, true);
    Draw();
    return true;
}

bool GameLoop::StepMeasured(double measuredSeconds, bool evenWhenPaused, bool draw) {
    const double step = stepFilter.Next(measuredSeconds);
    if (measuredSeconds > FrameStepFilter::MaxOrdinarySeconds) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", measuredSeconds);
        Log::Info(std::string("Window: ") + seconds + " s passed since the last frame (a suspend, a long load, a breakpoint, "
                  "a dragged window); the game goes on by one ordinary frame");
    }
    return Step(step, evenWhenPaused, draw);
}

int GameLoop::FrameRateCap(const GameLoopOptions& options, bool vsync, int displayRefreshRate, int frameCap,
                           bool vsyncWanted) {
    if (frameCap > 0) return frameCap;
    if (options.framesPerSecond) return *options.framesPerSecond;
    if (vsync || options.fixedStep || !vsyncWanted) return 0;
    return displayRefreshRate > 0 ? displayRefreshRate : 60;
}

int GameLoop::Run(const GameLoopOptions& options) {
    // A repeatable run does not wait for the display's refresh.
    fixedStepRun = options.fixedStep.has_value();
    if (fixedStepRun) window.SetSwapInterval(0);
    showStats = options.showStats;
    // The command line's choices hold for this run, over the stored settings, until the player
    // picks another in the settings.
    if (options.fullscreen) Screen::HoldFullscreen(true);
    if (options.framesPerSecond) Screen::HoldFrameCap(*options.framesPerSecond);
    GameLoopOptions pacing = options;
    pacing.framesPerSecond.reset();
    displayApplied.reset();
    ApplyDisplay();
    const auto capNow = [&] {
        return FrameRateCap(pacing, window.HasVsync(), window.GetRefreshRate(), Screen::GetFrameCap(), Screen::WantsVsync());
    };
    int cap = capNow();
    FramePacer pacer(cap);
    // A swap that waits for the display paces the loop; a still frame is not swapped, so it
    // waits out a refresh of its own instead of spinning.
    FramePacer stillPacer(window.GetRefreshRate() > 0 ? window.GetRefreshRate() : 60);
    const auto tellCap = [&] {
        if (pacer.IsLimited())
            Log::Info("Window: at most " + std::to_string(cap) + " frames a second" +
                      (Screen::GetFrameCap() > 0 ? "" : " (the display's refresh; swaps do not wait for it)"));
        else
            Log::Info(std::string("Window: no frame cap") + (window.HasVsync() ? " (swaps wait for the display)" : ""));
    };
    tellCap();
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    while (options.frames == 0 || frames < options.frames) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double measured = double(now - last) / frequency;
        last = now;
        // A counted run is automation: it finishes even in the background. A fixed step is the
        // same whatever the clock says.
        const bool running = options.fixedStep ? Step(*options.fixedStep, options.frames > 0)
                                               : StepMeasured(measured, options.frames > 0);
        if (!running) break;
        ++frames;
        if (options.afterFrame && options.afterFrame()) last = SDL_GetPerformanceCounter();
        // The settings may have changed the cap or vsync during the frame.
        if (const int now = capNow(); now != cap) {
            cap = now;
            pacer = FramePacer(cap);
            tellCap();
        }
        // Nothing runs in the background: wait for the window to come back without spinning.
        if (session->IsPaused() && options.frames == 0) SDL_WaitEventTimeout(nullptr, 100);
        else if (!drewLastStep && !pacer.IsLimited() && !options.fixedStep) stillPacer.WaitForNextFrame();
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
