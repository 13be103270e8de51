// Input from a desktop: mouse, keyboard, touch and gamepad. Every event goes down the current
// world's input chain first (the layers over the screen, the UI: see InputChain and
// UiInputConsumer); what no consumer takes becomes the game's sample: keys and pad buttons as
// they are (Input's bindings turn them into the declared buttons and axes) and the pointer's
// gestures as the declaration names them (InputActions: pointer, pad).
//
// Looking works as a touch-drag control: dragging with the left button or a finger gives the
// declared look axes per frame; a short press that hardly moves is a click, which presses the
// declared click button. While the game holds the pointer (Input::IsPointerHeld) the mouse's
// motion looks and its left button presses the click button as it goes down; a finger always drags.
// The pad's B, Back and Start also act as Escape (going back, pausing); its left stick pushed
// over moves the UI's focus as the D-pad does. It tells Input which device was used last and
// which pads came and went, so prompts show the right marks and play can pause.
// Feed it every SDL event (HandleEvent) between frames; Input samples it at each frame's start.
#pragma once

#include "engine/input/InputChain.h"
#include "engine/input/InputSource.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;
struct _SDL_GameController;

namespace cw {

class DesktopInputSource : public InputSource {
public:
    // Look amount per window point dragged (a finger's or the mouse's), and per point the held
    // pointer moves (Input::IsPointerHeld).
    static constexpr float DragLookPerPoint = 0.1f;
    static constexpr float HeldLookPerPoint = 0.1f;
    // A press that moves less than this many window points and lasts less than ClickMilliseconds
    // is a click (it fires); anything longer or farther is a look drag.
    static constexpr float ClickDistance = 8.0f;
    static constexpr std::uint32_t ClickMilliseconds = 350;
    // The wheel's axis per notch.
    static constexpr float ScrollPerNotch = 0.1f;
    // Look amount per second at full deflection of the right stick.
    static constexpr float StickLookPerSecond = 120.0f;
    static constexpr float StickDeadZone = 0.2f;
    static constexpr float TriggerThreshold = 0.5f;
    // The left stick pushed past this far moves the UI's focus one step, as the D-pad does; it
    // moves it again once it has come back within ReleaseDeflection.
    static constexpr float StepDeflection = 0.6f;
    static constexpr float ReleaseDeflection = 0.3f;
    // A stick counts as used (prompts switch to the pad) once pushed this far.
    static constexpr float UsedDeflection = 0.5f;

    // The family of marks on a pad of SDL's controller type (SDL_GameControllerType); the generic
    // family for a type it cannot place.
    static PadFamily FamilyOfControllerType(int controllerType);

    // Plays Platform::Vibrate as a gamepad rumble while it lives (the newest source does).
    DesktopInputSource();
    ~DesktopInputSource() override;
    DesktopInputSource(const DesktopInputSource&) = delete;
    DesktopInputSource& operator=(const DesktopInputSource&) = delete;

    // How window points (mouse events) map to drawing pixels (the UI's bottom-left, y-up
    // points). The window loop sets it each frame; 1280x720 onto 1280x720 until then.
    void SetPointerSpace(int windowWidth, int windowHeight, int drawingWidth, int drawingHeight);
    glm::vec2 ToDrawing(float windowX, float windowY) const;
    // The real length of the coming frame, which the right stick's look is scaled by.
    void SetFrameSeconds(double seconds);

    // Takes one event: input events are used, others ignored. Returns whether it was used.
    bool HandleEvent(const SDL_Event& event);
    // A pad joined or left: the device events call these with the pad's instance id; a test may
    // call them for a pad it makes up. Joining twice, or leaving when unknown, changes nothing.
    void AddPad(std::int32_t id, PadFamily family);
    void RemovePad(std::int32_t id);
    // Lets go of everything held (the window lost the focus: the releases will not arrive).
    void ReleaseAll();
    // Where the mouse rests, in drawing points, for hover highlights; nothing after a touch or
    // once the mouse has left the window (ClearHover).
    std::optional<glm::vec2> GetHoverPoint() const;
    void ClearHover() { hover.reset(); }

    void Sample(InputSample& out) override;

private:
    struct Press {
        std::optional<InputStage> owner;     // none: the game's (a look drag or a click)
        std::optional<std::int64_t> finger;  // none: the mouse
        glm::vec2 start;                     // window points
        std::uint32_t startMs;
        bool dragged = false;
    };
    struct Pad {
        float axes[6] = {};                  // SDL's axis order, -1..1 (triggers 0..1)
        std::set<int> buttons;               // SDL_GameControllerButton values held
        std::set<int> toUi;                  // of those, the ones whose press the UI took
        glm::ivec2 stickStep{0};             // the left stick's focus step still pushed, per axis
    };
    struct ControllerCloser {
        void operator()(_SDL_GameController* c) const;
    };

    void PointerDown(std::optional<std::int64_t> finger, glm::vec2 window, std::uint32_t ms);
    void PointerMove(std::optional<std::int64_t> finger, glm::vec2 window, glm::vec2 delta);
    void PointerUp(std::optional<std::int64_t> finger, glm::vec2 window, std::uint32_t ms);
    void KeyDown(int scancode, bool repeat, bool shift);
    void KeyUp(int scancode);
    void PadAxis(std::int32_t pad, int axis, float value);
    void PadButton(std::int32_t pad, int button, bool down);
    void StickStep(std::int32_t pad, int axis, float value);
    void UsedPad(std::int32_t pad);
    void UsedKeyboard() { used = InputDevice{}; }
    void PressButton(const std::string& name) {
        if (!name.empty()) buttonsPressed.insert(name);
    }
    void PlayRumble();
    void Used(InputKind kind) { kindsUsed |= unsigned(kind); }

    glm::vec2 windowSize{1280.0f, 720.0f};
    glm::vec2 drawingSize{1280.0f, 720.0f};
    double frameSeconds = 1.0 / 60.0;

    std::optional<Press> press;
    std::optional<glm::vec2> hover;  // window points
    glm::vec2 look{0.0f};
    float scroll = 0.0f;
    bool mouseSecondaryHeld = false;  // the right button, held by the game
    std::set<KeyCode> keysHeld;
    std::set<KeyCode> keysPressed;
    std::set<cw::PadButton> padPressed;
    std::set<std::string, std::less<>> buttonsPressed;
    bool anyPressed = false;
    unsigned kindsUsed = 0;  // InputKind flags since the last sample
    std::map<std::int32_t, Pad> pads;
    std::map<std::int32_t, PadFamily> families;  // of the pads plugged in
    std::optional<InputDevice> used;
    int padsPlugged = 0;
    int padsUnplugged = 0;
    std::optional<PadFamily> pluggedFamily;
    std::map<std::int32_t, std::unique_ptr<_SDL_GameController, ControllerCloser>> controllers;
    // Platform::Vibrate may be called from a service thread; the rumble plays on the main thread.
    std::shared_ptr<std::atomic<int>> rumblesWanted = std::make_shared<std::atomic<int>>(0);
};

}  // namespace cw
