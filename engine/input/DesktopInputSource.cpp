/*
 * Sorts SDL events into pointer, key and pad handling, and offers the presses to the input chain
 * before the game gets them. What no stage takes piles up in members: presses and look amounts
 * that last until the next sample, and held keys, buttons and axes that last until their release.
 * Sample runs once a frame, turns both sorts into the game's input and empties the first. The
 * stage that takes a pointer press owns it to its end, so moves and the release go straight to
 * that stage. While the chain is covered, Sample drops what piled up but still reports device use
 * and pads coming and going.
 */
#include "engine/input/DesktopInputSource.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace cw {
namespace {

// Fetched anew at each use and not kept, so an event goes to the chain that is current when it
// arrives.
InputChain& Chain() { return Input::GetChain(); }

// Keys by their place on the keyboard (scancodes), so W A S D sit where they always do whatever
// the layout; the names are those of a US keyboard, as game code writes them.
std::optional<KeyCode> KeyOf(int scancode) {
    // The ranges work because SDL's scancodes for letters, 1 to 9 and F1 to F12 run in order;
    // KeyCode must keep the same runs. C is two past A in both, so it maps to KeyCode::A + 2.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return KeyCode(int(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return KeyCode(int(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return KeyCode(int(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
        // SDL puts 0 after 9, not before 1, so it cannot join the range above.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        // KeyDown still offers a key without a KeyCode to the chain and counts it as a press of
        // anything, but the game gets no key from it.
        default: return std::nullopt;
    }
}

// Gamepad buttons by what the input layer calls them; the bindings decide what each one does.
// The pad's menu, view and B buttons also act as Escape (pause, go back).
std::optional<PadButton> PadButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        // The D-pad ends up here too; DPadDirection handles it as a direction.
        default: return std::nullopt;
    }
}
// SDL reports triggers as axes. PadAxis and Sample both walk this table to treat them as buttons,
// one for the press and one for the hold.
constexpr struct {
    int axis;
    PadButton button;
} kPadTriggers[] = {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadButton::RightTrigger},
                    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadButton::LeftTrigger}};

// Directions have y up, as the UI's points do.
std::optional<glm::vec2> DPadDirection(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return glm::vec2(0, 1);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return glm::vec2(0, -1);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return glm::vec2(-1, 0);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return glm::vec2(1, 0);
        default: return std::nullopt;
    }
}

// PadButton uses this for the Escape press and Sample for the Escape hold, so both agree on which
// buttons count.
bool IsEscapeOnPad(int button) {
    return button == SDL_CONTROLLER_BUTTON_START || button == SDL_CONTROLLER_BUTTON_BACK || button == SDL_CONTROLLER_BUTTON_B;
}

// Rescales what lies beyond the dead zone to start at 0, so there is no jump at its edge. With a
// dead zone of 0.2, 0.2 gives 0, 0.6 gives 0.5, -0.6 gives -0.5 and 1 gives 1.
float DeadZoned(float v) {
    const float magnitude = std::fabs(v);
    if (magnitude < DesktopInputSource::StickDeadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (magnitude - DesktopInputSource::StickDeadZone) / (1.0f - DesktopInputSource::StickDeadZone)), v);
}

}  // namespace

// Runs when an entry of controllers is erased or replaced. SDL counts the opens of one device, so
// replacing a pad's entry with a second open of it leaves the pad open.
void DesktopInputSource::ControllerCloser::operator()(_SDL_GameController* c) const { SDL_GameControllerClose(c); }

// The handler captures a weak reference to the counter and not this source, so a call after the
// source is gone finds nothing to lock and does nothing. It just counts; Sample plays the rumble.
DesktopInputSource::DesktopInputSource() {
    std::weak_ptr<std::atomic<int>> wanted = rumblesWanted;
    Platform::SetVibrationHandler([wanted] {
        if (auto w = wanted.lock()) ++*w;
    });
}

// The handler stays behind: it holds only a weak reference, and clearing it here could remove
// the handler of a newer source.
DesktopInputSource::~DesktopInputSource() = default;

// Sizes are kept at 1 or more because ToDrawing divides by the window's size, which may be
// reported as 0.
void DesktopInputSource::SetPointerSpace(int windowWidth, int windowHeight, int drawingWidth, int drawingHeight) {
    windowSize = {float(std::max(1, windowWidth)), float(std::max(1, windowHeight))};
    drawingSize = {float(std::max(1, drawingWidth)), float(std::max(1, drawingHeight))};
}

// With a 1280x720 window on a 2560x1440 drawing, the window point (320, 180) becomes (640, 1080):
// x doubles, and y is 1440 - 360.
glm::vec2 DesktopInputSource::ToDrawing(float windowX, float windowY) const {
    // Window points run from the top-left, y down; the UI's points from the bottom-left, y up.
    return {windowX * drawingSize.x / windowSize.x, drawingSize.y - windowY * drawingSize.y / windowSize.y};
}

// A negative length would turn the right stick's look backwards.
void DesktopInputSource::SetFrameSeconds(double seconds) { frameSeconds = std::max(0.0, seconds); }

// --- events ------------------------------------------------------------------------------------

bool DesktopInputSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;  // the finger events have it
            Used(InputKind::Mouse);
            const glm::vec2 at{float(e.button.x), float(e.button.y)};
            // Kept in window points and converted when asked for, so it stays right if the window
            // or the drawing changes size.
            hover = at;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The mouse counts as the keyboard's side for prompts. A release does not switch them.
            if (down) UsedKeyboard();
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down && !press && Input::IsPointerHeld()) {
                    // The held pointer points at nothing but the view: its press fires at once, and
                    // its release does nothing.
                    anyPressed = true;
                    PressButton(InputActions::Declared().pointer.click);
                } else if (down) {
                    PointerDown(std::nullopt, at, e.button.timestamp);
                } else {
                    PointerUp(std::nullopt, at, e.button.timestamp);
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                // Cleared first, so a release, or a press that some stage takes, leaves the button
                // not held.
                mouseSecondaryHeld = false;
                if (down) {
                    const auto taker = Chain().Offer(InputSignal::Pointer(InputSignal::Kind::PointerDown, ToDrawing(at.x, at.y),
                                                                         InputSignal::PointerButton::Secondary));
                    // A press the UI takes still counts as a press of anything; one that lands on
                    // a cover does not.
                    if (taker != InputStage::Cover) anyPressed = true;
                    mouseSecondaryHeld = !taker;
                    if (mouseSecondaryHeld) PressButton(InputActions::Declared().pointer.rightButton);
                }
            } else {
                // Another button stands for no action, but it is a press all the same.
                if (down && !Chain().IsCovered()) anyPressed = true;
                // Reported as not used, though it may have set anyPressed.
                return false;
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Used(InputKind::Mouse);
            // A jitter of one point must not switch the prompts from pad to keyboard: (1, 0) adds
            // up to 1 and is ignored, (1, 1) to 2 and counts.
            if (std::abs(e.motion.xrel) + std::abs(e.motion.yrel) >= 2) UsedKeyboard();
            // A press that began before the pointer was held goes on as a normal drag below.
            if (!press && Input::IsPointerHeld()) {
                // Moving right turns right, moving away looks up; never a drag, so it never fires.
                hover.reset();
                look += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel)) * HeldLookPerPoint;
                return true;
            }
            hover = glm::vec2(float(e.motion.x), float(e.motion.y));
            PointerMove(std::nullopt, {float(e.motion.x), float(e.motion.y)}, {float(e.motion.xrel), float(e.motion.yrel)});
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            Used(InputKind::Mouse);
            UsedKeyboard();
            // The precise value carries parts of a notch; when it is zero the whole notches are
            // used. A flipped wheel reports the opposite sign, which is turned back here.
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // The signal carries no amount: a stage takes the whole turn or leaves it. Turns left
            // to the game add up until the sample, two notches giving 0.2.
            InputSignal wheel;
            wheel.kind = InputSignal::Kind::Wheel;
            if (!Chain().Offer(wheel)) scroll += notches * ScrollPerNotch;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives a finger's place as a fraction of the window. In window points, 0.5 across
            // 1280 is 640, so ClickDistance and the look amount mean the same for finger and
            // mouse.
            const glm::vec2 at{e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y};
            const std::int64_t finger = e.tfinger.fingerId;
            hover.reset();
            Used(InputKind::Touch);
            UsedKeyboard();
            if (e.type == SDL_FINGERDOWN) PointerDown(finger, at, e.tfinger.timestamp);
            else if (e.type == SDL_FINGERUP) PointerUp(finger, at, e.tfinger.timestamp);
            else PointerMove(finger, at, {e.tfinger.dx * windowSize.x, e.tfinger.dy * windowSize.y});
            return true;
        }
        case SDL_KEYDOWN:
            Used(InputKind::Keyboard);
            KeyDown(e.key.keysym.scancode, e.key.repeat != 0, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            return true;
        case SDL_KEYUP:
            KeyUp(e.key.keysym.scancode);
            return true;
        case SDL_TEXTINPUT: {
            InputSignal typed;
            typed.kind = InputSignal::Kind::Text;
            typed.text = e.text.text;
            // The answer is ignored: text that nobody takes gives the game nothing, as its keys
            // arrive by their own events.
            Chain().Offer(typed);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event "which" is a device index; in the other pad events it is the instance
            // id. That is why the id is read from the opened pad and used as the key everywhere
            // else.
            std::unique_ptr<_SDL_GameController, ControllerCloser> pad(SDL_GameControllerOpen(e.cdevice.which));
            if (!pad) {
                Log::Warning(std::string("Input: cannot open the gamepad: ") + SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
            const char* name = SDL_GameControllerName(pad.get());
            const PadFamily family = FamilyOfControllerType(SDL_GameControllerGetType(pad.get()));
            if (!controllers.count(id))
                Log::Info(std::string("Input: gamepad connected: ") + (name ? name : "(unnamed)") + " (" +
                          std::string(PadFamilyName(family)) + " marks)");
            controllers[id] = std::move(pad);
            // Does nothing for an id it already knows, so a repeated event does not count as a
            // second pad.
            AddPad(id, family);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Must look before RemovePad, which erases the family this test relies on.
            if (families.count(e.cdevice.which)) Log::Info("Input: gamepad disconnected");
            controllers.erase(e.cdevice.which);
            RemovePad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The raw value runs from -32768 to 32767, so the far end falls just below -1 and is
            // clamped. Drift inside the dead zone does not count as use of a pad, though the axis
            // value is still passed on.
            if (std::fabs(e.caxis.value / 32767.0f) >= StickDeadZone) Used(InputKind::Pad);
            PadAxis(e.caxis.which, e.caxis.axis, std::max(-1.0f, e.caxis.value / 32767.0f));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Used(InputKind::Pad);
            PadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

PadFamily DesktopInputSource::FamilyOfControllerType(int type) {
    switch (type) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE:
        case SDL_CONTROLLER_TYPE_AMAZON_LUNA:
        case SDL_CONTROLLER_TYPE_GOOGLE_STADIA:
        case SDL_CONTROLLER_TYPE_NVIDIA_SHIELD: return PadFamily::Lettered;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadFamily::Shapes;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadFamily::LetteredRightA;
        // Types not listed get the generic marks, so a controller type new to this switch still
        // works.
        default: return PadFamily::Generic;
    }
}

void DesktopInputSource::AddPad(std::int32_t id, PadFamily family) {
    if (families.count(id)) return;
    families[id] = family;
    ++padsPlugged;
    // If several pads join between two samples, the last one's family is reported.
    pluggedFamily = family;
}

void DesktopInputSource::RemovePad(std::int32_t id) {
    pads.erase(id);  // what it held lets go
    // The erase tells whether the pad was known, so an unknown id is not counted as unplugged.
    if (families.erase(id)) ++padsUnplugged;
}

void DesktopInputSource::UsedPad(std::int32_t id) {
    // A pad that was not announced through AddPad still counts as used, with generic marks.
    const auto it = families.find(id);
    used = InputDevice{true, it == families.end() ? PadFamily::Generic : it->second};
}

void DesktopInputSource::ReleaseAll() {
    // Released off every widget (and off every layer).
    if (press && press->owner) Chain().OfferTo(*press->owner, InputSignal::Pointer(InputSignal::Kind::PointerUp, {-1.0f, -1.0f}));
    press.reset();
    mouseSecondaryHeld = false;
    keysHeld.clear();
    // Axes go back to zero as well, so a stick still pushed over reads as centred until its next
    // event. Presses not yet sampled are kept, and the pads stay known and open.
    for (auto& [id, pad] : pads) pad = Pad{};
}

std::optional<glm::vec2> DesktopInputSource::GetHoverPoint() const {
    if (!hover) return std::nullopt;
    return ToDrawing(hover->x, hover->y);
}

// --- the pointer: a mouse's left button or one finger ------------------------------------------

void DesktopInputSource::PointerDown(std::optional<std::int64_t> finger, glm::vec2 window, std::uint32_t ms) {
    if (press) return;  // one pointer at a time: a second finger or the mouse during a touch is ignored
    // The layers over the screen first (an advert covers everything), then the UI; a press
    // neither takes is the game's look (or its click).
    InputSignal down = InputSignal::Pointer(InputSignal::Kind::PointerDown, ToDrawing(window.x, window.y));
    // Tells a finger from the mouse for the stage that gets the signal; the moves and the release
    // carry the same mark.
    down.touch = finger.has_value();
    const auto owner = Chain().Offer(down);
    if (owner != InputStage::Cover) anyPressed = true;
    // The owner is settled here for the whole press. A drag that starts on a widget and leaves it
    // does not begin to turn the view, and one that starts on the view does not reach a widget.
    press = Press{owner, finger, window, ms};
}

void DesktopInputSource::PointerMove(std::optional<std::int64_t> finger, glm::vec2 window, glm::vec2 delta) {
    // No finger stands for the mouse, so the comparison lets through just the pointer that began
    // the press.
    if (!press || press->finger != finger) return;
    if (press->owner) {
        InputSignal move = InputSignal::Pointer(InputSignal::Kind::PointerMove, ToDrawing(window.x, window.y));
        move.touch = finger.has_value();
        Chain().OfferTo(*press->owner, move);
        return;
    }
    // Dragging right turns right, dragging up looks up (window y grows downwards).
    look += glm::vec2(delta.x, -delta.y) * DragLookPerPoint;
    // Stays set once the pointer has gone too far: moving 20 points away and back again is a drag,
    // not a click.
    if (glm::length(window - press->start) > ClickDistance) press->dragged = true;
}

void DesktopInputSource::PointerUp(std::optional<std::int64_t> finger, glm::vec2 window, std::uint32_t ms) {
    if (!press || press->finger != finger) return;
    const Press ended = *press;
    // Emptied before the owner is told, so if its handling leads to ReleaseAll, no second release
    // is sent.
    press.reset();
    if (ended.owner) {
        InputSignal up = InputSignal::Pointer(InputSignal::Kind::PointerUp, ToDrawing(window.x, window.y));
        up.touch = finger.has_value();
        Chain().OfferTo(*ended.owner, up);
        return;
    }
    // The distance is measured again because the release may come at a point that no move event
    // reported.
    const bool still = !ended.dragged && glm::length(window - ended.start) <= ClickDistance;
    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 100
    // is 106. A press of exactly 350 still clicks.
    if (still && ms - ended.startMs <= ClickMilliseconds) PressButton(InputActions::Declared().pointer.click);
}

// --- keyboard ------------------------------------------------------------------------------------

void DesktopInputSource::KeyDown(int scancode, bool repeat, bool shift) {
    const auto key = KeyOf(scancode);
    // Shift counts from the event's modifier or from a Shift key the game holds.
    shift = shift || keysHeld.count(KeyCode::LeftShift) || keysHeld.count(KeyCode::RightShift);
    // An advert on screen covers the game: no key reaches it (Escape would resume play behind it).
    const auto taker = Chain().Offer(InputSignal::Key(InputSignal::Kind::KeyDown, key, repeat, shift));
    if (!repeat && taker != InputStage::Cover) anyPressed = true;
    if (!repeat) UsedKeyboard();
    // Repeats have been offered above, so a stage can act on a key kept down, but they give the
    // game no further press.
    if (taker || repeat || !key) return;
    keysHeld.insert(*key);
    keysPressed.insert(*key);
}

void DesktopInputSource::KeyUp(int scancode) {
    const auto key = KeyOf(scancode);
    // Let go before the chain is asked and whatever it answers. Otherwise a key pressed in play
    // and released after the UI began taking keys would stay held.
    if (key) keysHeld.erase(*key);
    Chain().Offer(InputSignal::Key(InputSignal::Kind::KeyUp, key));
}

// --- gamepad -------------------------------------------------------------------------------------

void DesktopInputSource::PadAxis(std::int32_t id, int axis, float value) {
    // Keeps the index inside Pad::axes, which has one place for each of SDL's six axes.
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Pad& pad = pads[id];
    // Just the crossing claims the device: 0.4 to 0.55 does, 0.55 to 0.7 does not, so a stick kept
    // over does not take the prompts back from the keyboard.
    if (std::fabs(value) >= UsedDeflection && std::fabs(pad.axes[axis]) < UsedDeflection) UsedPad(id);
    if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) StickStep(id, axis, value);
    // A press is the step across the threshold, such as 0.45 to 0.52. The chain is asked last in
    // the condition, so it hears of a trigger once per pull and not at each change of its value.
    for (const auto& t : kPadTriggers)
        if (t.axis == axis && pad.axes[axis] < TriggerThreshold && value >= TriggerThreshold && !Chain().Offer(InputSignal::Pad(t.button)))
            padPressed.insert(t.button);
    // Must come last: the tests above compare the new value with the old one.
    pad.axes[axis] = value;
}

// The left stick pushed over is one step of the UI's focus, as a D-pad press is; back near the
// middle it can step again. What the UI does not take changes nothing: the stick still walks.
void DesktopInputSource::StickStep(std::int32_t id, int axis, float value) {
    Pad& pad = pads[id];
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    int& step = horizontal ? pad.stickStep.x : pad.stickStep.y;
    // Two limits keep a wavering stick from stepping repeatedly. 0.65 steps, a dip to 0.5 and back
    // to 0.65 does not, and a return to 0.25 readies it again.
    if (std::fabs(value) <= ReleaseDeflection) {
        step = 0;
        return;
    }
    const int side = value > 0.0f ? 1 : -1;
    // A swing straight to the other side steps without a rest in the middle, because the side
    // differs from the one stored.
    if (std::fabs(value) < StepDeflection || step == side) return;
    // Stored even when covered, so a push made under a cover does not step the focus once the
    // cover is gone.
    step = side;
    // The stick's y grows downwards; the UI's upwards.
    const glm::vec2 direction = horizontal ? glm::vec2(float(side), 0.0f) : glm::vec2(0.0f, float(-side));
    if (!Chain().IsCovered()) Chain().Offer(InputSignal::PadMove(direction, true));
}

void DesktopInputSource::PadButton(std::int32_t id, int button, bool down) {
    Pad& pad = pads[id];
    if (down) UsedPad(id);
    // Releases are not offered to the chain. The button is forgotten in both sets, so its next
    // press starts fresh.
    if (!down) {
        pad.buttons.erase(button);
        pad.toUi.erase(button);
        return;
    }
    InputSignal event;
    if (const auto direction = DPadDirection(button)) {
        event.kind = InputSignal::Kind::PadMove;
        event.direction = *direction;
    } else {
        event.kind = InputSignal::Kind::PadButtonDown;
        // Empty for a button that PadButtonOf does not name; the chain is still offered the press.
        event.padButton = PadButtonOf(button);
    }
    // A second press without a release between them is not offered or passed on again.
    if (pad.buttons.count(button)) {
        anyPressed = anyPressed || !Chain().IsCovered();
        return;
    }
    const auto taker = Chain().Offer(event);
    // Leaves before the button is recorded, so one pressed under a cover does not become held when
    // the cover goes.
    if (taker == InputStage::Cover) return;  // covered by the advert, as the keys are
    anyPressed = true;
    pad.buttons.insert(button);
    if (taker) {
        // Marked until its release, so Sample leaves it out: a B the UI took does not show up in
        // the game as a held B or Escape.
        pad.toUi.insert(button);
        return;
    }
    if (const auto named = PadButtonOf(button)) padPressed.insert(*named);
    // One press can give both: B arrives as PadButton::B and as Escape.
    if (IsEscapeOnPad(button)) keysPressed.insert(KeyCode::Escape);
}

void DesktopInputSource::PlayRumble() {
    // Runs the low-frequency motor at three quarters and the high-frequency one at full strength
    // for 400 ms. Pads made up through AddPad have no controller here and are passed over.
    for (const auto& [id, controller] : controllers) SDL_GameControllerRumble(controller.get(), 0xC000, 0xFFFF, 400);
}

// --- the sample ----------------------------------------------------------------------------------

void DesktopInputSource::Sample(InputSample& out) {
    // Taking the count and zeroing it in one step loses no request from another thread. Several
    // requests since the last sample give one rumble, and a cover does not hold it back.
    if (rumblesWanted->exchange(0) > 0) PlayRumble();
    if (Chain().IsCovered()) {
        // Nothing behind the advert moves: what piled up is dropped, not handed over afterwards.
        look = glm::vec2(0.0f);
        scroll = 0.0f;
        buttonsPressed.clear();
        keysPressed.clear();
        padPressed.clear();
        anyPressed = false;
        out.kinds = std::exchange(kindsUsed, 0u);  // still in use, if covered
        out.used = std::exchange(used, std::nullopt);
        out.padsPlugged = std::exchange(padsPlugged, 0);
        out.padsUnplugged = std::exchange(padsUnplugged, 0);
        out.pluggedFamily = std::exchange(pluggedFamily, std::nullopt);
        return;
    }

    glm::vec2 stickLook{0.0f};
    glm::vec2 walk{0.0f};
    std::set<std::string, std::less<>> held;
    for (const auto& [id, pad] : pads) {
        const float dt = float(frameSeconds);
        // A stick gives a rate, so it is scaled by the frame's length: at 0.6 the dead zone leaves
        // 0.5, which at 60 frames a second is 0.5 * 120 / 60 = 1 per frame.
        stickLook.x += DeadZoned(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX]) * StickLookPerSecond * dt;
        stickLook.y -= DeadZoned(pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]) * StickLookPerSecond * dt;  // stick up looks up
        // Walking is a position and not an amount, so time plays no part. Several pads add up and
        // are clamped below.
        walk.x += DeadZoned(pad.axes[SDL_CONTROLLER_AXIS_LEFTX]);
        walk.y -= DeadZoned(pad.axes[SDL_CONTROLLER_AXIS_LEFTY]);
        for (const auto& t : kPadTriggers)
            if (pad.axes[t.axis] >= TriggerThreshold) out.padHeld.insert(t.button);
        for (const int b : pad.buttons)
            if (const auto named = PadButtonOf(b); named && !pad.toUi.count(b)) out.padHeld.insert(*named);
        // Held menu, view or B buttons keep Escape held, so it comes up when they are released.
        // Not those a consumer took (the on-screen keyboard's B deletes).
        if (std::any_of(pad.buttons.begin(), pad.buttons.end(), [&](int b) { return IsEscapeOnPad(b) && !pad.toUi.count(b); }))
            out.keysHeld.insert(KeyCode::Escape);
    }
    const InputActions& declared = InputActions::Declared();
    // The right button is the one declared button reported as held; a click is just a press.
    if (mouseSecondaryHeld && !declared.pointer.rightButton.empty()) held.insert(declared.pointer.rightButton);

    // The drag's look and the right stick's go to the axes the game named for them (added up
    // where they name the same one).
    const auto put = [&](const std::string& axis, float amount) {
        // An axis the game did not name is dropped, and zero amounts make no entry.
        if (!axis.empty() && amount != 0.0f) out.axes[axis] += amount;
    };
    put(declared.pointer.lookX, look.x);
    put(declared.pointer.lookY, look.y);
    put(declared.pad.rightX, stickLook.x);
    put(declared.pad.rightY, stickLook.y);
    put(declared.pointer.wheel, scroll);
    // Two pads pushed fully the same way add up to 2 and are cut to 1.
    put(declared.pad.leftX, std::clamp(walk.x, -1.0f, 1.0f));
    put(declared.pad.leftY, std::clamp(walk.y, -1.0f, 1.0f));
    // Amounts that share an axis can cancel out, as a drag of 0.5 and a stick of -0.5 do. Such
    // entries go, so an axis listed from here is not zero.
    for (auto it = out.axes.begin(); it != out.axes.end();) it = it->second == 0.0f ? out.axes.erase(it) : std::next(it);
    out.buttonsHeld = std::move(held);
    out.buttonsPressed = std::move(buttonsPressed);
    // Added to the set and not assigned, as pads may have put Escape there already.
    out.keysHeld.insert(keysHeld.begin(), keysHeld.end());
    out.keysPressed = std::move(keysPressed);
    out.padPressed = std::move(padPressed);
    out.anyPressed = std::exchange(anyPressed, false);
    out.kinds = std::exchange(kindsUsed, 0u);
    out.used = std::exchange(used, std::nullopt);
    out.padsPlugged = std::exchange(padsPlugged, 0);
    out.padsUnplugged = std::exchange(padsUnplugged, 0);
    out.pluggedFamily = std::exchange(pluggedFamily, std::nullopt);

    look = glm::vec2(0.0f);
    scroll = 0.0f;
    // The sets were moved from, which leaves their contents unspecified. Clearing them makes sure
    // no press is reported twice.
    buttonsPressed.clear();
    keysPressed.clear();
    padPressed.clear();
}

}  // namespace cw
