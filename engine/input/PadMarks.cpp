#include "engine/input/PadMarks.h"

#include <iterator>

namespace cw {
namespace {

// Rows in PadButton's order: A, B, X, Y, Back, Start, the stick presses, shoulders, triggers.
// The input layer names the face buttons by their marks where a pad has letters (its A is the
// one marked A, wherever it sits), and by position (A at the bottom) otherwise.
constexpr std::string_view kMarks[][std::size(kAllPadButtons)] = {
    // Lettered, A at the bottom.
    {"A", "B", "X", "Y", "View", "Menu", "LS", "RS", "LB", "RB", "LT", "RT"},
    // Shapes: the cross at the bottom, the circle on the right, the square left, the triangle on top.
    {"\u2715", "\u25CB", "\u25A1", "\u25B3", "Share", "Options", "L3", "R3", "L1", "R1", "L2", "R2"},
    // Lettered, A on the right and B at the bottom.
    {"A", "B", "X", "Y", "\u2212", "+", "LS", "RS", "L", "R", "ZL", "ZR"},
    // Generic: where the face buttons sit.
    {"South", "East", "West", "North", "Select", "Start", "L3", "R3", "L1", "R1", "L2", "R2"},
};
static_assert(std::size(kMarks) == std::size(kAllPadFamilies));

constexpr std::string_view kFamilyNames[] = {"Lettered", "Shapes", "LetteredRightA", "Generic"};
static_assert(std::size(kFamilyNames) == std::size(kAllPadFamilies));

}  // namespace

std::string_view PadMark(PadFamily family, PadButton button) {
    const int f = int(family);
    const int b = int(button);
    if (f < 0 || f >= int(std::size(kMarks)) || b < 0 || b >= int(std::size(kAllPadButtons))) return "?";
    return kMarks[f][b];
}

std::string_view PadFamilyName(PadFamily family) {
    const int f = int(family);
    return f >= 0 && f < int(std::size(kFamilyNames)) ? kFamilyNames[f] : std::string_view("Generic");
}

std::optional<PadFamily> PadFamilyFromName(std::string_view name) {
    for (const PadFamily f : kAllPadFamilies)
        if (kFamilyNames[int(f)] == name) return f;
    return std::nullopt;
}

}  // namespace cw
