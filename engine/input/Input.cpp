#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cw {
namespace {

// The named axes and buttons the game uses, and the keys that drive them.
struct AxisDef {
    const char* name;
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    bool clamped;
};
struct ButtonDef {
    const char* name;
    std::vector<KeyCode> keys;
};

const std::vector<AxisDef>& Axes() {
    static const std::vector<AxisDef> axes = {
        {"Mouse X", {}, {}, false},
        {"Mouse Y", {}, {}, false},
        {"Mouse ScrollWheel", {}, {}, false},
        {"Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}, true},
        {"Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}, true},
    };
    return axes;
}

const std::vector<ButtonDef>& Buttons() {
    static const std::vector<ButtonDef> buttons = {
        {"Fire1", {KeyCode::Mouse0, KeyCode::LeftControl}},
        {"Zoom", {KeyCode::Mouse1}},
        {"Jump", {KeyCode::Space}},
    };
    return buttons;
}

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
    bool anyDown = false;
    std::set<std::string, std::less<>> warned;
};

InputState& State() { return World::Current().GetSubsystem<InputState>(); }

// Takes the frame's sample of `s` from its sources.
void Sample(InputState& s);

const AxisDef* FindAxis(std::string_view name) {
    for (const auto& a : Axes())
        if (name == a.name) return &a;
    return nullptr;
}

const ButtonDef* FindButton(std::string_view name) {
    for (const auto& b : Buttons())
        if (name == b.name) return &b;
    return nullptr;
}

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
                 "Input: there is no button named '" + std::string(button) + "' (known: Fire1, Zoom, Jump); it reads as not pressed");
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

float Input::GetAxis(std::string_view axis) {
    if (!FindAxis(axis)) {
        WarnOnce("axis:" + std::string(axis), "Input: there is no axis named '" + std::string(axis) +
                                                  "' (known: Mouse X, Mouse Y, Mouse ScrollWheel, Horizontal, Vertical); it reads 0");
        return 0.0f;
    }
    const auto& axes = State().axes;
    auto it = axes.find(axis);
    return it == axes.end() ? 0.0f : it->second;
}

bool Input::GetButtonDown(std::string_view button) {
    const Edge* e = ButtonEdge(button);
    return e && e->down;
}
bool Input::GetButton(std::string_view button) {
    const Edge* e = ButtonEdge(button);
    return e && e->held;
}
bool Input::GetButtonUp(std::string_view button) {
    const Edge* e = ButtonEdge(button);
    return e && e->up;
}
bool Input::GetKeyDown(KeyCode key) { return KeyEdge(State(), key).down; }
bool Input::GetKey(KeyCode key) { return KeyEdge(State(), key).held; }
bool Input::GetKeyUp(KeyCode key) { return KeyEdge(State(), key).up; }
bool Input::GetAnyPressDown() { return State().anyDown; }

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

namespace {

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
        merged.anyPressed = merged.anyPressed || one.anyPressed;
    }

    // Keys: every key seen now or held last frame gets its next edge.
    std::map<KeyCode, Edge> keys;
    std::set<KeyCode> seen = merged.keysHeld;
    seen.insert(merged.keysPressed.begin(), merged.keysPressed.end());
    for (const auto& [key, edge] : s.keys)
        if (edge.held) seen.insert(key);
    for (const KeyCode key : seen) {
        const Edge e = NextEdge(KeyEdge(s, key), merged.keysHeld.count(key) > 0, merged.keysPressed.count(key) > 0);
        if (e.held || e.up || e.down) keys[key] = e;
    }

    // Buttons: the sources' own plus the keys mapped to them.
    std::map<std::string, Edge, std::less<>> buttons;
    for (const auto& def : Buttons()) {
        bool held = merged.buttonsHeld.count(def.name) > 0;
        bool pressed = merged.buttonsPressed.count(def.name) > 0;
        for (const KeyCode key : def.keys) {
            held = held || merged.keysHeld.count(key) > 0;
            pressed = pressed || merged.keysPressed.count(key) > 0;
        }
        auto previous = s.buttons.find(def.name);
        const Edge e = NextEdge(previous == s.buttons.end() ? Edge{} : previous->second, held, pressed);
        if (e.held || e.up || e.down) buttons[def.name] = e;
    }

    // Axes: the sources' amounts plus the movement keys.
    std::map<std::string, float, std::less<>> axes;
    for (const auto& def : Axes()) {
        float amount = 0.0f;
        if (auto it = merged.axes.find(def.name); it != merged.axes.end()) amount = it->second;
        const auto anyHeld = [&](const std::vector<KeyCode>& list) {
            return std::any_of(list.begin(), list.end(), [&](KeyCode k) { return keys.count(k) && keys[k].held; });
        };
        if (anyHeld(def.positive)) amount += 1.0f;
        if (anyHeld(def.negative)) amount -= 1.0f;
        if (def.clamped) amount = std::clamp(amount, -1.0f, 1.0f);
        if (amount != 0.0f) axes[def.name] = amount;
    }

    s.keys = std::move(keys);
    s.buttons = std::move(buttons);
    s.axes = std::move(axes);
    const auto wentDown = [](const auto& entry) { return entry.second.down; };
    s.anyDown = merged.anyPressed || std::any_of(s.keys.begin(), s.keys.end(), wentDown) ||
                std::any_of(s.buttons.begin(), s.buttons.end(), wentDown);

    // Escape going down is first the UI's way back: a screen with a cancel button takes it, and
    // then the game does not see it (it would pause, or go back twice).
    if (auto it = s.keys.find(KeyCode::Escape); it != s.keys.end() && it->second.down && UiSystem::Back())
        it->second.down = false;
}

}  // namespace

}  // namespace cw
