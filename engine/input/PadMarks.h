// What a pad's buttons are marked with, by the family of pad: the lettered pads with A at the
// bottom, the pads marked with shapes, the lettered pads with A on the right, and a generic set
// for pads the input layer cannot place (their face buttons named by where they sit). Prompts
// and the binding page write a pad button with the mark of the pad in use.
#pragma once

#include "engine/input/PadButton.h"

#include <optional>
#include <string_view>

namespace cw {

enum class PadFamily : int { Lettered = 0, Shapes, LetteredRightA, Generic };

inline constexpr PadFamily kAllPadFamilies[] = {PadFamily::Lettered, PadFamily::Shapes, PadFamily::LetteredRightA,
                                               PadFamily::Generic};

// The mark on `button` of a pad of `family` ("A", "✕", "ZR", "South").
std::string_view PadMark(PadFamily family, PadButton button);
// "Lettered", "Shapes", "LetteredRightA", "Generic" as scripts write them; FromName gives nullopt
// for an unknown name.
std::string_view PadFamilyName(PadFamily family);
std::optional<PadFamily> PadFamilyFromName(std::string_view name);

}  // namespace cw
