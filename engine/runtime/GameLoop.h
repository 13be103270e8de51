// The windowed game's main loop: takes the window's events, runs the engine's frame on the real
// time that passed, draws it and shows it; pauses the application while the window is in the
// background. The fixed game step stays the World's own, apart from the drawing rate.
#pragma once

#include "engine/runtime/FrameStepFilter.h"

#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>

union SDL_Event;

namespace cw {

class DesktopInputSource;
class DesktopSession;
struct RecordedFrameStep;
class Engine;
class Renderer;
class SessionRecorder;
class Window;

struct GameLoopOptions {
    // Frames to run before stopping; 0 runs until the game quits.
    int frames = 0;
    // Real seconds given to each frame instead of the measured time (repeatable runs).
    std::optional<double> fixedStep;
    // Written as a PNG of the last frame drawn, when set.
    std::filesystem::path screenshot;
    // At most this many frames a second, for this run: held over the game's frame cap
    // (Screen::HoldFrameCap) until the player chooses another. Without either, a loop whose
    // swaps do not wait for the display, though the game asked them to, keeps to the display's
    // refresh rate (60 when the system does not say); a run with a fixed step is not held back.
    std::optional<int> framesPerSecond;
    // Fullscreen for this run, held over the game's setting until the player chooses again.
    bool fullscreen = false;
    // Shows frames per second and the 3D scene's draw calls in the window title, twice a second.
    bool showStats = false;
    // Called after every frame: the host's own work between frames, such as showing a recording
    // the game asked for. True when it held the loop up: that time is not the game's.
    std::function<bool()> afterFrame;
};

class GameLoop {
public:
    // Makes the renderer (the window's context must be current; throws std::runtime_error when
    // it cannot draw there) and the desktop session, which adds its input source to Input.
    GameLoop(Engine& engine, Window& window);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Runs until the game quits (or for `options.frames` frames). Returns the exit status: 0, or
    // 1 when the screenshot could not be written.
    int Run(const GameLoopOptions& options);
    // The frame rate Run keeps to with these options and this window: 0 for none (vsync paces it,
    // or a fixed-step run goes as fast as it can). `frameCap` is the game's (Screen::GetFrameCap,
    // 0 for none) and wins over options.framesPerSecond; `vsyncWanted` false with no cap at all
    // draws as fast as the machine can, as the player asked.
    static int FrameRateCap(const GameLoopOptions& options, bool vsync, int displayRefreshRate, int frameCap = 0,
                            bool vsyncWanted = true);

    // --- one frame, for tests ------------------------------------------------------------------
    // Takes the pending events, then runs and draws one frame of `realSeconds` unless the
    // application is paused (`evenWhenPaused` runs it anyway). False once the game has quit.
    // `draw` false runs the frame without drawing it: a test that only looks at the last of many
    // frames spends its time on the game, not on the software renderer.
    bool Step(double realSeconds, bool evenWhenPaused = false, bool draw = true);
    // Step with the real time measured since the last frame, as Run calls it: a gap of more than
    // a quarter second (a suspend, a breakpoint, a dragged window) runs as one ordinary frame.
    bool StepMeasured(double measuredSeconds, bool evenWhenPaused = false, bool draw = true);
    // Takes one event: the window's own (close, focus, size), F11, then the input source's.
    void HandleEvent(const SDL_Event& event);
    // One recorded frame shown in the window: the window's own events go to `look` only (false
    // from it: stop), the recorded events and sizes to the session, then the frame runs with its
    // recorded step (paused or not) and is drawn. False, with nothing run, when `look` said stop.
    bool StepRecorded(const RecordedFrameStep& step, const std::function<bool(const SDL_Event&)>& look);
    // The next Step draws whatever changed (the window showed something else meanwhile).
    void RequestRedraw() { needsRedraw = true; }
    // Puts the game's display wishes (Screen: fullscreen, vsync) in force on the window, when
    // they changed; Step calls it before and after each frame.
    void ApplyDisplay();
    // Writes the last frame drawn to `file`; false (logged) when it cannot.
    bool SaveScreenshot(const std::filesystem::path& file);

    DesktopInputSource& GetInput();
    Renderer& GetRenderer() { return *renderer; }
    DesktopSession& GetSession() { return *session; }

    // Writes every event, size and frame to `recorder` from now on (null: stops). The frames'
    // real steps are always the sound's clock, as in a headless replay (the frame tape needs
    // that too), and the audio device only plays what they move on.
    void SetRecorder(SessionRecorder* recorder);

private:
    void UpdateSizes();
    void Draw();
    // The window title's figures, when asked for: frames counted since `statsSince` (a
    // performance counter reading).
    void UpdateStats();
    bool showStats = false;
    int statsFrames = 0;
    std::uint64_t statsSince = 0;

    Engine& engine;
    Window& window;
    std::unique_ptr<DesktopSession> session;
    std::unique_ptr<Renderer> renderer;
    bool needsRedraw = true;
    bool fixedStepRun = false;  // swaps never wait for the display in a repeatable run
    std::optional<std::uint64_t> displayApplied;  // Screen::DisplayStamp when last put in force
    bool drewLastStep = false;  // the last Step drew (and swapped) a new picture
    // What the screen saver was last set to; none yet, so the first frame applies the game's
    // wish (SDL starts with the screen saver off whatever the game wants).
    std::optional<bool> keptAwake;
    FrameStepFilter stepFilter;
};

}  // namespace cw
