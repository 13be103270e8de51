/*
 * Translates pad buttons to names and back through an array indexed by the enum's value.
 */
#include "engine/input/PadButton.h"

namespace cw {
namespace {

// Must follow the enum's order, as RightTrigger = 11 reads the last entry; the assert below
// compares only the counts.
constexpr std::string_view kNames[] = {"A",         "B",          "X",            "Y",
                                       "Back",      "Start",      "LeftStick",    "RightStick",
                                       "LeftShoulder", "RightShoulder", "LeftTrigger", "RightTrigger"};
static_assert(std::size(kNames) == std::size(kAllPadButtons));

}  // namespace

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (const PadButton b : kAllPadButtons)
        if (kNames[int(b)] == name) return b;
    return std::nullopt;
}

std::string_view PadButtonName(PadButton button) {
    const int i = int(button);
    // The fallback "None" is not a name PadButtonFromName accepts.
    return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : std::string_view("None");
}

}  // namespace cw
