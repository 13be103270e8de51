// How prompts write a control: a key as it is printed on a keyboard ("L Ctrl", "Esc", "1"), a
// pad button with the mark of its pad family (PadMarks), and an action by its first control on
// the device in use, as bound now. Prompt texts name actions in braces: "{Pause} pauses".
#pragma once

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>

namespace cw {

class InputBindings;

std::string KeyMark(KeyCode key);

// The mark of what drives `action` on `device`: for the keyboard its declared mouse button
// ("Click", "Right click") or else its first bound key, for a pad its first bound pad button.
// "Back" and "Confirm" stand for the controls that go back and press in menus (Escape and
// Return, the pad's B and A). Nothing when the device has no control for it or there is no such
// action.
std::optional<std::string> ActionMark(std::string_view action, const InputDevice& device, const InputBindings& bindings);

// `prompt` with every "{action}" replaced by ActionMark ("?" when there is none); a brace
// without its partner is kept as it is.
std::string FillPrompt(std::string_view prompt, const InputDevice& device, const InputBindings& bindings);

}  // namespace cw
