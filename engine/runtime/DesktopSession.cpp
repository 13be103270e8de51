/*
 * Connects the desktop window to the engine: sizes, SDL events and frames come in here and are
 * passed to the recorder, if there is one, and to the frame tape before they take effect. Window
 * events only update the focused and minimised flags, from which the pause and the mouse capture
 * are then derived. Other events go on to the input source, which the next RunFrame's engine frame
 * can read.
 */
#include "engine/runtime/DesktopSession.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameTape.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

namespace cw {

DesktopSession::DesktopSession(Engine& engine) : engine(engine), input(std::make_shared<DesktopInputSource>()) {
    Input::AddSource(input);
    FrameTape::Begin(engine);
    ApplySizes();
}

// Undoes the constructor: Input drops the source added there, and the tape begun there is ended.
DesktopSession::~DesktopSession() {
    Input::RemoveSource(input.get());
    Tape().End();
}

void DesktopSession::SetRecorder(SessionRecorder* r) {
    recorder = r;
    // A recorder attached midway gets the present sizes at once, since otherwise it would hear of
    // them only at the next change.
    if (recorder) recorder->Sizes(sizes);
}

FrameTape& DesktopSession::Tape() { return engine.GetWorld().GetSubsystem<FrameTape>(); }

// --- sizes ---------------------------------------------------------------------------------------

void DesktopSession::SetSizes(const WindowSizes& s) {
    sizes = s;
    if (recorder) recorder->Sizes(sizes);
    Tape().Sizes(sizes);
    ApplySizes();
}

void DesktopSession::ApplySizes() {
    // Comes first because the UI and the pointer mapping below take their width and height from
    // Screen, not from the drawable size.
    Screen::SetDrawableSize(sizes.drawableWidth, sizes.drawableHeight);
    UiSystem::SetScreenSize(float(Screen::GetWidth()), float(Screen::GetHeight()));
    input->SetPointerSpace(sizes.windowWidth, sizes.windowHeight, Screen::GetWidth(), Screen::GetHeight());
}

// --- events --------------------------------------------------------------------------------------

void DesktopSession::HandleEvent(const SDL_Event& event) {
    if (recorder) recorder->Event(event);
    Tape().Event(event);
    switch (event.type) {
        case SDL_QUIT: Platform::Quit(); return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Platform::Quit(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    // A key let go while another window has the focus sends no event here, so it
                    // would otherwise seem held on return.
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
                case SDL_WINDOWEVENT_LEAVE: input->ClearHover(); break;
                default: break;
            }
            // Runs after every window event, relevant or not; both calls do nothing when the
            // outcome is the same as before.
            SetPausedState();
            ApplyPointerHold();
            return;
        default: break;
    }
    input->HandleEvent(event);
}

void DesktopSession::SetPausedState() {
    // Behind other windows the game may run on, when the player wants it to.
    const bool shouldPause = minimised || (!focused && Application::PausesOnFocusLoss());
    // Only a real change gets through, so losing focus and then being minimised pauses the game
    // and the sound once.
    if (shouldPause == paused) return;
    paused = shouldPause;
    Log::Info(paused ? "Window: in the background, the game pauses" : "Window: back in front, the game resumes");
    Application::SetPaused(paused);
    AudioOutput::SetPaused(paused);
}

// --- the frame -----------------------------------------------------------------------------------

bool DesktopSession::RunFrame(double realSeconds, bool evenWhenPaused) {
    // A frame not run is not recorded either, so recorder and tape hold only the frames the engine
    // went through.
    if (paused && !evenWhenPaused) return false;
    if (recorder) recorder->Frame(realSeconds);
    Tape().Frame(realSeconds);
    // Set before the engine's frame, during which the input is read.
    input->SetFrameSeconds(realSeconds);
    engine.Frame(realSeconds);
    ApplySizes();
    // The game may have taken or released the pointer during the frame, so the capture is brought
    // in line afterwards.
    ApplyPointerHold();
    return true;
}

// The window captures the mouse while the game holds the pointer and the window has the focus
// (SDL then reports its motion relative and hides it); a run without a window has none to capture.
void DesktopSession::SetMayHoldPointer(bool may) {
    mayHoldPointer = may;
    ApplyPointerHold();
}

void DesktopSession::ApplyPointerHold() {
    const bool capture = mayHoldPointer && Input::IsPointerHeld() && focused && !minimised;
    // Without SDL's video subsystem there is no mouse mode to set, and captured stays as it was.
    if (capture == captured || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0) {
        if (!warnedCapture) Log::Warning(std::string("Window: the mouse cannot be captured: ") + SDL_GetError());
        warnedCapture = true;
        // captured keeps its old value, so the capture is tried again on the next call, while the
        // warning is logged only once.
        return;
    }
    captured = capture;
}

}  // namespace cw
