/*
 * Turns controls into the short labels that prompts show. FillPrompt finds the action names in a
 * text and asks ActionMark for each; that picks one control for the device and gets its label from
 * KeyMark or, for a pad, from PadMark. Nothing is cached, so each call reflects the bindings it is
 * given.
 */
#include "engine/input/InputMarks.h"

#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "engine/input/PadMarks.h"

#include <utility>

namespace cw {
namespace {

// Only keys whose label differs from their code name are listed; KeyMark handles the rest.
constexpr std::pair<KeyCode, const char*> kShortKeys[] = {
    {KeyCode::LeftControl, "L Ctrl"}, {KeyCode::RightControl, "R Ctrl"}, {KeyCode::LeftShift, "L Shift"},
    {KeyCode::RightShift, "R Shift"}, {KeyCode::LeftAlt, "L Alt"},       {KeyCode::RightAlt, "R Alt"},
    {KeyCode::UpArrow, "Up"},         {KeyCode::DownArrow, "Down"},      {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},   {KeyCode::Backspace, "Bksp"},      {KeyCode::Delete, "Del"},
    {KeyCode::Escape, "Esc"},         {KeyCode::Mouse0, "Click"},        {KeyCode::Mouse1, "Right click"},
    {KeyCode::Mouse2, "Middle click"},
};

}  // namespace

std::string KeyMark(KeyCode key) {
    for (const auto& [k, mark] : kShortKeys)
        if (k == key) return mark;
    const std::string name(KeyCodeName(key));
    // Searching backwards from position 0 tests only the start of the name, so "Alpha1" becomes
    // "1".
    if (name.rfind("Alpha", 0) == 0) return name.substr(5);
    return name;
}

std::optional<std::string> ActionMark(std::string_view action, const InputDevice& device, const InputBindings& bindings) {
    // These two names are answered before the bindings are searched, so rebinding does not change
    // their marks.
    if (action == "Back") return device.pad ? std::string(PadMark(device.family, PadButton::B)) : KeyMark(KeyCode::Escape);
    if (action == "Confirm") return device.pad ? std::string(PadMark(device.family, PadButton::A)) : KeyMark(KeyCode::Return);
    const InputAction* bound = bindings.Find(action);
    if (!bound) return std::nullopt;
    if (device.pad) {
        // A pad prompt does not fall back to the keyboard's control.
        if (bound->padButtons.empty()) return std::nullopt;
        return std::string(PadMark(device.family, bound->padButtons.front()));
    }
    // The mouse button comes from the declaration, not the bindings, so it is shown even after the
    // action's key is rebound.
    if (const DeclaredButton* declared = InputActions::Declared().FindButton(action); declared && !declared->mouse.empty())
        return KeyMark(declared->mouse.front());
    if (bound->keys.empty()) return std::nullopt;
    return KeyMark(bound->keys.front());
}

std::string FillPrompt(std::string_view prompt, const InputDevice& device, const InputBindings& bindings) {
    std::string out;
    std::size_t at = 0;
    while (at < prompt.size()) {
        const std::size_t open = prompt.find('{', at);
        // In "{Pause} pauses" the braces are at 0 and 6, the name is the 5 characters between, and
        // copying resumes at 7.
        const std::size_t close = open == std::string_view::npos ? open : prompt.find('}', open + 1);
        // True when either brace is missing, so the rest is copied unchanged.
        if (close == std::string_view::npos) {
            out.append(prompt.substr(at));
            break;
        }
        out.append(prompt.substr(at, open - at));
        out += ActionMark(prompt.substr(open + 1, close - open - 1), device, bindings).value_or("?");
        at = close + 1;
    }
    return out;
}

}  // namespace cw
