// Gamepad buttons as the input layer names them (the usual layout: A at the bottom, B on the
// right), triggers included, so a binding can name any of them. The D-pad is left out: it only
// ever moves the UI's focus.
#pragma once

#include <optional>
#include <string_view>

namespace cw {

enum class PadButton : int {
    A = 0,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
};

inline constexpr PadButton kAllPadButtons[] = {
    PadButton::A,          PadButton::B,           PadButton::X,            PadButton::Y,
    PadButton::Back,       PadButton::Start,       PadButton::LeftStick,    PadButton::RightStick,
    PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::LeftTrigger, PadButton::RightTrigger,
};

// "A", "RightTrigger", ... as bindings and scripts write them; nullopt for an unknown name.
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);

}  // namespace cw
