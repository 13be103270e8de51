// A line or block of text drawn in its rectangle with a named font, size, colour and alignment.
#pragma once

#include "engine/core/Registry.h"
#include "engine/ui/AssetName.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace cw {

// Where the text sits in its rectangle: vertical (upper, middle, lower) x horizontal.
enum class TextAlign {
    TopLeft, Top, TopRight,
    Left, Centre, Right,
    BottomLeft, Bottom, BottomRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<const char*, 9> names = {"TopLeft", "Top", "TopRight", "Left", "Centre", "Right", "BottomLeft", "Bottom", "BottomRight"};
};

template <>
struct EnumNames<FontStyle> {
    static constexpr std::array<const char*, 4> names = {"Normal", "Bold", "Italic", "BoldAndItalic"};
};

class Text : public Graphic {
public:
    static void Register(TypeBuilder<Text>& t);
    Text();

    std::string text;
    // A font family installed with the game (e.g. "DejaVuSans", "DejaVuSans-Bold").
    AssetName font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign alignment = TextAlign::TopLeft;
    // Lines longer than the rectangle wrap at word boundaries; off, they run past its edge.
    bool wrap = true;

    // 0 left, 1 centre, 2 right; and 0 upper, 1 middle, 2 lower.
    static int HorizontalOf(TextAlign a) { return static_cast<int>(a) % 3; }
    static int VerticalOf(TextAlign a) { return static_cast<int>(a) / 3; }
};

}  // namespace cw
