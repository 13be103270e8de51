// Which keyboard keys and gamepad buttons drive each action of the input layer: the declared
// buttons and the two ends of each declared axis that has them (InputActions). A person may rebind them;
// Input reads the bindings of its world each frame, so a change takes effect at the next sample.
// A key or pad button drives at most one action. The keys and pad buttons that work the menus
// (Escape, Tab, Return, F11; the pad's B, Back and Start) cannot be bound anew, except where the
// declaration itself binds one, and the Defaults give it back.
#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

struct InputActions;

struct InputAction {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<PadButton> padButtons;
    bool operator==(const InputAction&) const = default;
};

class InputBindings {
public:
    // The bindings a fresh world starts with: the keys and pad buttons the declaration gives.
    static const InputBindings& Defaults();
    InputBindings() : InputBindings(Defaults()) {}

    // Every action, in the declaration's order (the buttons, then the axes' ends).
    const std::vector<InputAction>& Actions() const { return actions; }
    const InputAction* Find(std::string_view action) const;
    static bool IsActionName(std::string_view action);

    // Makes `key` the action's only key. Any other action that had it loses it; their names go to
    // `losers`. False (nothing changed) for an unknown action or a reserved key.
    bool BindKey(std::string_view action, KeyCode key, std::vector<std::string>* losers = nullptr);
    bool BindPadButton(std::string_view action, PadButton button, std::vector<std::string>* losers = nullptr);
    // The action `key` (or `button`) drives, if any.
    std::optional<std::string> ActionOfKey(KeyCode key) const;
    std::optional<std::string> ActionOfPadButton(PadButton button) const;

    static bool IsReservedKey(KeyCode key);
    static bool IsReservedPadButton(PadButton button);

    // --- saving ------------------------------------------------------------------------------
    // The actions that differ from the defaults, as "Shoot=G,LeftControl|RightTrigger;Dash=|X"
    // (keys, then pad buttons, by name); empty text for the defaults.
    std::string ToText() const;
    // Reads what ToText wrote onto the defaults. What cannot be read (an unknown action, key or
    // button, a reserved key, a key another saved action already has) is left out and described
    // in `problems`; the rest still applies.
    static InputBindings FromText(std::string_view text, std::vector<std::string>* problems = nullptr);

    bool operator==(const InputBindings&) const = default;

private:
    struct DefaultsTag {};
    InputBindings(DefaultsTag, const InputActions& declared);
    InputAction* FindMutable(std::string_view action);

    std::vector<InputAction> actions;
};

}  // namespace cw
