// What the window's loop makes of the desktop, apart from the window itself: the window's focus
// (while Application::PausesOnFocusLoss) and minimising pause the application, its sizes lay out the screen, the UI and the pointer,
// input events go to the desktop input source, and each frame runs the engine unless paused.
// The loop feeds it from SDL; a replay feeds it the recorded events and sizes, so a replayed
// session goes down the very path the played one went. A recorder, when set, is told each event,
// size and frame as it happens, and so is the world's frame tape (FrameTape).
#pragma once

#include "engine/runtime/RecordedEvent.h"

#include <memory>

namespace cw {

class DesktopInputSource;
class Engine;
class FrameTape;
class SessionRecorder;

class DesktopSession {
public:
    // Adds the desktop input source to Input (removed again when this goes).
    explicit DesktopSession(Engine& engine);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // From now on every event, size and frame is written to `recorder` (null: none), the
    // current sizes first. The recorder must outlive this or be unset first.
    void SetRecorder(SessionRecorder* recorder);

    // Lays out the drawing size (from the drawable and the render height), the UI's screen and
    // the pointer's mapping with these sizes.
    void SetSizes(const WindowSizes& sizes);
    const WindowSizes& GetSizes() const { return sizes; }

    // One event: the window's own (closing, focus, minimising, the pointer leaving), then input.
    // The caller passes only the events of its window.
    void HandleEvent(const SDL_Event& event);
    // Runs one engine frame of `realSeconds` unless the application is paused (`evenWhenPaused`
    // runs it anyway), then lays out again (the frame may have changed the render height).
    // False when it did not run.
    bool RunFrame(double realSeconds, bool evenWhenPaused = false);

    // False: the window never captures the mouse for this session, whatever the game wants (a
    // recording being watched looks by itself).
    void SetMayHoldPointer(bool may);

    bool IsPaused() const { return paused; }
    bool IsMinimised() const { return minimised; }
    DesktopInputSource& GetInput() { return *input; }

private:
    void ApplySizes();
    FrameTape& Tape();
    void SetPausedState();
    void ApplyPointerHold();

    Engine& engine;
    std::shared_ptr<DesktopInputSource> input;
    SessionRecorder* recorder = nullptr;
    WindowSizes sizes;
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    bool captured = false;  // the window holds the mouse (relative motion)
    bool mayHoldPointer = true;
    bool warnedCapture = false;
};

}  // namespace cw
