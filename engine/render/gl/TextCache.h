// Text drawn through SDL2_ttf with the DejaVu fonts: each distinct string (font, pixel size,
// wrap width, alignment) is rendered once into a white texture the UI shader tints with the
// widget's colour, and dropped after it has gone unused for a while.
#pragma once

#include "engine/render/gl/GlObject.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace cw::gl {

struct TextImage {
    GLuint texture = 0;  // 0 for empty text or when no font could be opened
    int width = 0;
    int height = 0;
    int lineHeight = 0;  // of the font at this size, for a caret in an empty field
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `wrapWidth` 0 breaks lines only at line breaks; `horizontal` is Text::HorizontalOf.
    const TextImage& Get(const std::string& text, const std::string& font, FontStyle style, int pixelSize, int wrapWidth,
                         int horizontal);
    // The largest size from `wantedPixels` down to `basePixels` at which the text's block fits
    // a box of boxWidth x boxHeight pixels (wrapped at the box's width when `wrap`), or
    // `basePixels` when none does: a text scaled up for legibility shrinks back to fit, but
    // never below the size its screen was laid out for. Remembered for a while per request.
    int FitPixelSize(const std::string& text, const std::string& font, FontStyle style, int basePixels, int wantedPixels,
                     float boxWidth, float boxHeight, bool wrap, int horizontal);
    // The largest size from `pixels` down to `smallestPixels` at which wrapping the text at
    // `wrapWidth` breaks none of its words, or `pixels` when even the smallest does. Remembered
    // for a while per request.
    int WholeWordsPixelSize(const std::string& text, const std::string& font, FontStyle style, int pixels,
                            int smallestPixels, int wrapWidth);
    // Whether wrapping the text at `wrapWidth` pixels would break one of its words (split at
    // spaces, tabs and line breaks) over two lines.
    bool SplitsAWord(const std::string& text, const std::string& font, FontStyle style, int pixelSize, int wrapWidth);
    // Called once per frame: forgets strings not drawn in the last few seconds of frames.
    void EndFrame();

    // The font file for a family and style, searched in $CROSSWIND_FONT_DIR, the game's assets
    // and the system's DejaVu folder; empty when none exists.
    static std::filesystem::path FindFontFile(const std::string& family, FontStyle style);

private:
    using FontKey = std::pair<std::string, int>;  // file, pixel size
    TTF_Font* OpenFont(const std::filesystem::path& file, int pixelSize);

    struct Entry {
        TextImage image;
        GlTexture texture;
        long long lastUsed = 0;
    };
    using Key = std::tuple<std::string, std::string, int, int, int, int>;  // text, font, style, size, wrap, align

    using FitKey = std::tuple<std::string, std::string, int, int, int, int, int, int>;  // + base, wanted, box, wrap
    std::map<FitKey, int> fits;
    using WholeWordsKey = std::tuple<std::string, std::string, int, int, int, int>;  // + pixels, smallest, wrap
    std::map<WholeWordsKey, int> wholeWords;

    bool ownsTtf = false;
    bool reportedMissing = false;
    long long frame = 0;
    std::map<FontKey, TTF_Font*> fonts;
    std::map<Key, Entry> entries;
    TextImage empty;
};

}  // namespace cw::gl
