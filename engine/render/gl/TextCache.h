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

    bool ownsTtf = false;
    bool reportedMissing = false;
    long long frame = 0;
    std::map<FontKey, TTF_Font*> fonts;
    std::map<Key, Entry> entries;
    TextImage empty;
};

}  // namespace cw::gl
