#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputChain.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cw {
namespace {

// The axes and buttons are the game's declared ones (InputActions). The keys and pad buttons that
// drive them come from the world's InputBindings: an axis from the actions at its ends, a button
// from the action of its own name; a button's declared mouse buttons drive it too.
const InputActions& Declared() { return InputActions::Declared(); }

struct Edge {
    bool held = false;  // held or pressed during this frame
    bool down = false;
    bool up = false;
};

Edge NextEdge(const Edge& previous, bool held, bool pressed) {
    Edge e;
    e.held = held || pressed;
    // A press counts even while the previous frame still held it (released and pressed again
    // between two samples, or two scripted presses in a row).
    e.down = pressed || (held && !previous.held);
    // A tap (pressed and released within one frame) is held this frame and comes up next frame.
    e.up = previous.held && !held && !pressed;
    return e;
}

// The input of one World: its sources, this frame's sample and the names already warned about.
struct InputState : WorldSubsystem {
    std::vector<std::shared_ptr<InputSource>> sources;
    int hookId = 0;  // the begin-of-frame sampling, while attached
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, Edge, std::less<>> buttons;
    std::map<KeyCode, Edge> keys;
    std::map<PadButton, Edge> pads;
    // Keys whose press the UI took (Escape going back), and the pad buttons that stand for
    // Escape pressed with it: they drive no action until released.
    std::set<KeyCode> takenByUi;
    std::set<PadButton> padsTakenByUi;
    InputBindings bindings = InputBindings::Defaults();
    InputChain chain;
    bool pointerWanted = false;
    bool lookByDragging = false;
    bool anyDown = false;
    unsigned kindsUsed = 0;
    std::optional<InputKind> lastKind;
    // The device in use and the pads: see Input's "device in use".
    InputDevice device;
    PadFamily padFamily = PadFamily::Lettered;
    int padCount = 0;
    bool padPlugged = false;
    bool padUnplugged = false;
    std::set<std::string, std::less<>> warned;
};

InputState& State() { return World::Current().GetSubsystem<InputState>(); }

// Takes the frame's sample of `s` from its sources.
void Sample(InputState& s);

const DeclaredAxis* FindAxis(std::string_view name) { return Declared().FindAxis(name); }
const DeclaredButton* FindButton(std::string_view name) { return Declared().FindButton(name); }

void WarnOnce(InputState& s, const std::string& key, const std::string& message) {
    if (s.warned.insert(key).second) Log::Warning(message);
}
void WarnOnce(const std::string& key, const std::string& message) { WarnOnce(State(), key, message); }

const Edge& KeyEdge(const InputState& s, KeyCode key) {
    static const Edge none;
    const auto& keys = s.keys;
    auto it = keys.find(key);
    return it == keys.end() ? none : it->second;
}

const Edge* ButtonEdge(std::string_view button) {
    if (!FindButton(button)) {
        WarnOnce("button:" + std::string(button),
                 "Input: there is no button named '" + std::string(button) +
                     "' (known: " + Declared().ButtonNames() + "); it reads as not pressed");
        return nullptr;
    }
    static const Edge none;
    const auto& buttons = State().buttons;
    auto it = buttons.find(button);
    return it == buttons.end() ? &none : &it->second;
}

}  // namespace

// --- queries -----------------------------------------------------------------------------------

bool Input::IsAxisName(std::string_view axis) { return FindAxis(axis) != nullptr; }
bool Input::IsButtonName(std::string_view button) { return FindButton(button) != nullptr; }

float Input::Axis(std::string_view axis) {
    if (!FindAxis(axis)) {
        WarnOnce("axis:" + std::string(axis), "Input: there is no axis named '" + std::string(axis) +
                                                  "' (known: " + Declared().AxisNames() + "); it reads 0");
        return 0.0f;
    }
    const auto& axes = State().axes;
    auto it = axes.find(axis);
    return it == axes.end() ? 0.0f : it->second;
}

bool Input::Pressed(std::string_view button) {
    const Edge* e = ButtonEdge(button);
    return e && e->down;
}
bool Input::Held(std::string_view button) {
    const Edge* e = ButtonEdge(button);
    return e && e->held;
}
bool Input::Released(std::string_view button) {
    const Edge* e = ButtonEdge(button);
    return e && e->up;
}
bool Input::KeyPressed(KeyCode key) { return KeyEdge(State(), key).down; }
bool Input::KeyHeld(KeyCode key) { return KeyEdge(State(), key).held; }
bool Input::KeyReleased(KeyCode key) { return KeyEdge(State(), key).up; }
bool Input::GetAnyPressDown() { return State().anyDown; }

bool Input::WasUsed(InputKind kind) { return (State().kindsUsed & unsigned(kind)) != 0; }

std::optional<InputKind> Input::GetLastKind() { return State().lastKind; }

std::vector<KeyCode> Input::GetKeysDown() {
    std::vector<KeyCode> down;
    for (const auto& [key, edge] : State().keys)
        if (edge.down) down.push_back(key);
    return down;
}

bool Input::GetPadButtonDown(PadButton button) {
    const auto& pads = State().pads;
    auto it = pads.find(button);
    return it != pads.end() && it->second.down;
}

bool Input::GetPadButton(PadButton button) {
    const auto& pads = State().pads;
    auto it = pads.find(button);
    return it != pads.end() && it->second.held;
}

std::vector<PadButton> Input::GetPadButtonsDown() {
    std::vector<PadButton> down;
    for (const auto& [button, edge] : State().pads)
        if (edge.down) down.push_back(button);
    return down;
}

// --- bindings ----------------------------------------------------------------------------------

const InputBindings& Input::GetBindings() { return State().bindings; }
void Input::SetBindings(const InputBindings& bindings) { State().bindings = bindings; }

InputChain& Input::GetChain() { return State().chain; }

// --- the pointer held for looking ----------------------------------------------------------------

void Input::WantPointerHeld(bool wanted) { State().pointerWanted = wanted; }
void Input::SetLookByDragging(bool dragging) { State().lookByDragging = dragging; }
bool Input::GetLookByDragging() { return State().lookByDragging; }

bool Input::IsPointerHeld() {
    const InputState& s = State();
    return s.pointerWanted && !s.lookByDragging && !s.chain.IsCovered();
}

// --- sources and sampling ----------------------------------------------------------------------

void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (source) State().sources.push_back(std::move(source));
}

void Input::RemoveSource(const InputSource* source) {
    auto& sources = State().sources;
    sources.erase(std::remove_if(sources.begin(), sources.end(), [&](const auto& s) { return s.get() == source; }),
                  sources.end());
}

void Input::Attach(World& world) {
    InputState& s = world.GetSubsystem<InputState>();
    if (s.hookId != 0) return;
    World* target = &world;
    s.hookId = world.AddFrameHook(FramePhase::Begin, [target] { Sample(target->GetSubsystem<InputState>()); });
}

void Input::Detach(World& world) {
    InputState* s = world.FindSubsystem<InputState>();
    if (!s || s->hookId == 0) return;
    world.RemoveFrameHook(s->hookId);
    s->hookId = 0;
}

bool Input::IsAttached(const World& world) {
    const InputState* s = world.FindSubsystem<InputState>();
    return s && s->hookId != 0;
}

void Input::BeginFrame() { Sample(State()); }

InputDevice Input::GetDeviceInUse() { return State().device; }
PadFamily Input::GetPadFamily() { return State().padFamily; }
int Input::GetPadCount() { return State().padCount; }
bool Input::WasPadPlugged() { return State().padPlugged; }
bool Input::WasPadUnplugged() { return State().padUnplugged; }

namespace {

// Every key (or pad button) seen now or held last frame gets its next edge.
template <class Code>
std::map<Code, Edge> NextEdges(const std::map<Code, Edge>& previous, const std::set<Code>& held,
                               const std::set<Code>& pressed) {
    static const Edge none;
    std::map<Code, Edge> next;
    std::set<Code> seen = held;
    seen.insert(pressed.begin(), pressed.end());
    for (const auto& [code, edge] : previous)
        if (edge.held) seen.insert(code);
    for (const Code code : seen) {
        auto it = previous.find(code);
        const Edge e = NextEdge(it == previous.end() ? none : it->second, held.count(code) > 0, pressed.count(code) > 0);
        if (e.held || e.up || e.down) next[code] = e;
    }
    return next;
}

// A pad plugged in lends its marks to the pad prompts at once; the keyboard's stay until it is
// used. With the last pad gone the keyboard's prompts come back.
void TrackDevices(InputState& s, const InputSample& merged) {
    s.padPlugged = merged.padsPlugged > 0;
    s.padUnplugged = merged.padsUnplugged > 0;
    s.padCount = std::max(0, s.padCount + merged.padsPlugged - merged.padsUnplugged);
    if (merged.pluggedFamily) s.padFamily = *merged.pluggedFamily;
    if (merged.used) {
        s.device = *merged.used;
        if (s.device.pad) s.padFamily = s.device.family;
    }
    if (s.padUnplugged && s.padCount == 0 && s.device.pad) s.device = InputDevice{};
}

void Sample(InputState& s) {
    InputSample merged;
    // A copy: a source may remove itself (a finished script) while being sampled.
    const auto sources = s.sources;
    for (const auto& source : sources) {
        InputSample one;
        source->Sample(one);
        for (const auto& [name, amount] : one.axes) {
            if (!FindAxis(name)) {
                WarnOnce(s, "axis:" + name, "Input: a source reports an unknown axis '" + name + "'; it is ignored");
                continue;
            }
            merged.axes[name] += amount;
        }
        for (const auto& name : one.buttonsHeld) {
            if (FindButton(name)) merged.buttonsHeld.insert(name);
            else WarnOnce(s, "button:" + name, "Input: a source reports an unknown button '" + name + "'; it is ignored");
        }
        for (const auto& name : one.buttonsPressed)
            if (FindButton(name)) merged.buttonsPressed.insert(name);
        merged.keysHeld.insert(one.keysHeld.begin(), one.keysHeld.end());
        merged.keysPressed.insert(one.keysPressed.begin(), one.keysPressed.end());
        merged.padHeld.insert(one.padHeld.begin(), one.padHeld.end());
        merged.padPressed.insert(one.padPressed.begin(), one.padPressed.end());
        merged.anyPressed = merged.anyPressed || one.anyPressed;
        merged.kinds |= one.kinds;
        if (one.used) merged.used = one.used;
        merged.padsPlugged += one.padsPlugged;
        merged.padsUnplugged += one.padsUnplugged;
        if (one.pluggedFamily) merged.pluggedFamily = one.pluggedFamily;
    }
    s.kindsUsed = merged.kinds;
    for (const InputKind d : {InputKind::Pad, InputKind::Keyboard, InputKind::Mouse, InputKind::Touch})
        if (merged.kinds & unsigned(d)) s.lastKind = d;
    TrackDevices(s, merged);

    std::map<KeyCode, Edge> keys = NextEdges(s.keys, merged.keysHeld, merged.keysPressed);
    std::map<PadButton, Edge> pads = NextEdges(s.pads, merged.padHeld, merged.padPressed);

    // What the keys and pad buttons bound to an action say of it this frame.
    struct Drive {
        bool held = false;
        bool down = false;
    };
    const auto driveOf = [&](const std::vector<KeyCode>& boundKeys, const std::vector<PadButton>& boundPads) {
        Drive d;
        for (const KeyCode key : boundKeys) {
            auto it = keys.find(key);
            if (it == keys.end() || s.takenByUi.count(key)) continue;
            d.held = d.held || it->second.held;
            d.down = d.down || it->second.down;
        }
        for (const PadButton pad : boundPads) {
            auto it = pads.find(pad);
            if (it == pads.end() || s.padsTakenByUi.count(pad)) continue;
            d.held = d.held || it->second.held;
            d.down = d.down || it->second.down;
        }
        return d;
    };
    const auto actionDrive = [&](const std::string& action) {
        const InputAction* a = s.bindings.Find(action);
        return a ? driveOf(a->keys, a->padButtons) : Drive{};
    };

    // Buttons: the sources' own plus the keys and pad buttons bound to them. A bound key that
    // went down presses the button even while another of its keys holds it.
    const auto previousButtons = s.buttons;
    const auto sampleActions = [&] {
        std::map<std::string, Edge, std::less<>> buttons;
        for (const auto& def : Declared().buttons) {
            const Drive bound = actionDrive(def.name);
            const Drive pointer = driveOf(def.mouse, {});
            const bool sourceHeld = merged.buttonsHeld.count(def.name) > 0;
            const bool sourcePressed = merged.buttonsPressed.count(def.name) > 0;
            auto previous = previousButtons.find(def.name);
            const Edge before = previous == previousButtons.end() ? Edge{} : previous->second;
            Edge e;
            e.held = sourceHeld || sourcePressed || bound.held || pointer.held;
            e.down = sourcePressed || bound.down || pointer.down || (sourceHeld && !before.held);
            e.up = before.held && !e.held;
            if (e.held || e.up || e.down) buttons[def.name] = e;
        }

        // Axes: the sources' amounts plus the keys and pad buttons bound to their ends.
        std::map<std::string, float, std::less<>> axes;
        for (const auto& def : Declared().axes) {
            float amount = 0.0f;
            if (auto it = merged.axes.find(def.name); it != merged.axes.end()) amount = it->second;
            for (const DeclaredAxisEnd& end : def.ends)
                if (actionDrive(end.name).held) amount += float(end.direction);
            if (def.clamped) amount = std::clamp(amount, -1.0f, 1.0f);
            if (amount != 0.0f) axes[def.name] = amount;
        }
        s.buttons = std::move(buttons);
        s.axes = std::move(axes);
    };

    for (auto it = s.takenByUi.begin(); it != s.takenByUi.end();)
        it = keys.count(*it) && keys[*it].held && !keys[*it].down ? std::next(it) : s.takenByUi.erase(it);
    for (auto it = s.padsTakenByUi.begin(); it != s.padsTakenByUi.end();)
        it = pads.count(*it) && pads[*it].held && !pads[*it].down ? std::next(it) : s.padsTakenByUi.erase(it);
    sampleActions();
    s.keys = keys;
    s.pads = pads;
    const auto wentDown = [](const auto& entry) { return entry.second.down; };
    s.anyDown = merged.anyPressed || std::any_of(s.keys.begin(), s.keys.end(), wentDown) ||
                std::any_of(s.buttons.begin(), s.buttons.end(), wentDown) ||
                std::any_of(s.pads.begin(), s.pads.end(), wentDown);

    // Escape going down is first the UI's way back: a screen with a cancel button takes it, and
    // then the game does not see it (it would pause, or go back twice), for as long as it is held.
    if (auto it = s.keys.find(KeyCode::Escape); it != s.keys.end() && it->second.down && UiSystem::Back()) {
        s.keys[KeyCode::Escape].down = false;
        keys[KeyCode::Escape].down = false;
        s.takenByUi.insert(KeyCode::Escape);
        // A gamepad's B, Back or Start gave that Escape (the desktop source sends both).
        for (const PadButton pad : {PadButton::B, PadButton::Back, PadButton::Start})
            if (pads.count(pad) && pads[pad].down) s.padsTakenByUi.insert(pad);
        sampleActions();
    }
}

}  // namespace

}  // namespace cw
