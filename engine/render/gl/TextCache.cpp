/*
 * Turns strings into GL textures with SDL2_ttf and keeps them for as long as they are used. Get
 * looks up the text with its font, size and wrapping, and on a miss finds the font file, opens it
 * at that size, renders and uploads. The two size searches try sizes through Get and SplitsAWord
 * and remember their answers in maps of their own. EndFrame drives the ageing: it advances the
 * frame number that Get stamps on entries and drops those left unused. Opened fonts stay until the
 * cache is destroyed.
 */
#include "engine/render/gl/TextCache.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace cw::gl {
namespace {

// Counted in EndFrame calls, not in time.
constexpr long long kForgetAfterFrames = 300;
constexpr int kMaxPixelSize = 512;

// The order is the precedence: FindFontFile takes the first match, so the environment variable,
// when set and not empty, overrides the bundled and system fonts.
std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* dir = std::getenv("CROSSWIND_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
#ifdef CROSSWIND_SOURCE_ASSETS
    folders.emplace_back(std::filesystem::path(CROSSWIND_SOURCE_ASSETS) / "fonts");
#endif
#ifdef CROSSWIND_INSTALL_ASSETS
    folders.emplace_back(std::filesystem::path(CROSSWIND_INSTALL_ASSETS) / "fonts");
#endif
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

}  // namespace

TextCache::TextCache() {
    if (!TTF_WasInit()) {
        // Only a successful start made here sets ownsTtf, so the destructor never shuts down a
        // library that other code had already started.
        if (TTF_Init() != 0) Log::Error(std::string("Renderer: SDL2_ttf does not start: ") + TTF_GetError() + "; text is not drawn");
        else ownsTtf = true;
    }
}

TextCache::~TextCache() {
    entries.clear();
    // Fonts have to be closed before TTF_Quit. Null entries are files that failed to open.
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    if (ownsTtf) TTF_Quit();
}

// Goes through the folders first and the names within each, so an earlier folder's fallback beats
// a later folder's exact match. Bold "Foo" tries Foo-Bold, Foo and DejaVuSans in one folder before
// the next. An empty path means nothing was found.
std::filesystem::path TextCache::FindFontFile(const std::string& family, FontStyle style) {
    // A family already naming its weight ("DejaVuSans-Bold") is taken as it is.
    const bool named = family.find('-') != std::string::npos;
    std::vector<std::string> candidates;
    if (!named && style != FontStyle::Normal) {
        const char* suffix = style == FontStyle::Bold ? "-Bold" : style == FontStyle::Italic ? "-Oblique" : "-BoldOblique";
        candidates.push_back(family + suffix);
    }
    candidates.push_back(family.empty() ? "DejaVuSans" : family);
    candidates.push_back("DejaVuSans");
    for (const auto& folder : FontFolders())
        for (const auto& name : candidates) {
            // With an error code, a folder that is missing or unreadable counts as no match
            // instead of throwing.
            std::error_code ec;
            const auto file = folder / (name + ".ttf");
            if (std::filesystem::is_regular_file(file, ec)) return file;
        }
    return {};
}

TTF_Font* TextCache::OpenFont(const std::filesystem::path& file, int pixelSize) {
    const FontKey key{file.string(), pixelSize};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), pixelSize);
    if (!font) Log::Error("Renderer: cannot open the font " + key.first + ": " + TTF_GetError());
    // A failed open is stored as null too, so the same file and size is neither retried nor logged
    // again.
    fonts.emplace(key, font);
    return font;
}

const TextImage& TextCache::Get(const std::string& text, const std::string& family, FontStyle style, int pixelSize, int wrapWidth,
                                int horizontal) {
    // Clamped before the key is built, so sizes 600 and 512 share one entry. The returned
    // reference should not be kept past EndFrame, which may erase the entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    const Key key{text, family, int(style), pixelSize, wrapWidth, horizontal};
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return it->second.image;
    }
    Entry entry;
    entry.lastUsed = frame;
    const auto file = FindFontFile(family, style);
    if (file.empty()) {
        if (!reportedMissing)
            Log::Error("Renderer: the DejaVu Sans font is missing (looked for " + family +
                       ".ttf and DejaVuSans.ttf in $CROSSWIND_FONT_DIR, assets/fonts and /usr/share/fonts/truetype/dejavu; "
                       "install the fonts-dejavu-core package); text is not drawn");
        reportedMissing = true;
        // Nothing is stored on this path, so the folders are searched again on the next call while
        // the error stays logged once.
        return empty;
    }
    TTF_Font* font = OpenFont(file, pixelSize);
    if (!font) return empty;
    // A family that lacks the asked style falls back to the regular file, styled by SDL2_ttf.
    const bool fileHasStyle = file.stem().string().find('-') != std::string::npos;
    // A hyphen in the file name is taken to mean a face with its own style: DejaVuSans-Bold.ttf
    // gets nothing added, while DejaVuSans.ttf asked for BoldAndItalic gets both flags.
    int synthetic = TTF_STYLE_NORMAL;
    if (!fileHasStyle && (style == FontStyle::Bold || style == FontStyle::BoldAndItalic)) synthetic |= TTF_STYLE_BOLD;
    if (!fileHasStyle && (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)) synthetic |= TTF_STYLE_ITALIC;
    // The font is shared by all texts of this file and size, so the style is set every time, even
    // to normal, or the last caller's would remain.
    TTF_SetFontStyle(font, synthetic);
    // Read even for empty text, whose entry then has a line height but no texture.
    entry.image.lineHeight = TTF_FontHeight(font);
    if (!text.empty()) {
        TTF_SetFontWrappedAlign(font, horizontal == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                      : horizontal == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap width of 0 breaks lines only at newlines.
        SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrapWidth));
        // RGBA32 is R, G, B, A in byte order on any machine, which is what GL_RGBA with
        // GL_UNSIGNED_BYTE reads.
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (rgba) {
            entry.texture = MakeTexture();
            glBindTexture(GL_TEXTURE_2D, entry.texture.Get());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Rows may be padded, and GL counts this in pixels of 4 bytes: a pitch of 416 gives
            // 104 even when the text is 100 wide. It is reset after the upload because later
            // uploads would inherit it.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            // The surface's first row is the top; the UI shader samples it that way.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            // No mipmaps are made, and GL's default minifying filter needs them; the texture would
            // be incomplete without this.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            entry.image.texture = entry.texture.Get();
            entry.image.width = rgba->w;
            entry.image.height = rgba->h;
            SDL_FreeSurface(rgba);
        } else {
            Log::Warning(std::string("Renderer: cannot draw the text \"") + text + "\": " + TTF_GetError());
        }
    }
    // A text that failed to render is stored as well, so its warning is not repeated while the
    // entry lives.
    return entries.emplace(key, std::move(entry)).first->second.image;
}

// Measures each word alone, in the same style Get renders with, since a synthetic style can change
// the widths. Without a font or a positive width nothing counts as split.
bool TextCache::SplitsAWord(const std::string& text, const std::string& family, FontStyle style, int pixelSize,
                            int wrapWidth) {
    const auto file = FindFontFile(family, style);
    TTF_Font* font = file.empty() ? nullptr : OpenFont(file, std::clamp(pixelSize, 1, kMaxPixelSize));
    if (!font || wrapWidth <= 0) return false;
    const bool fileHasStyle = file.stem().string().find('-') != std::string::npos;
    int synthetic = TTF_STYLE_NORMAL;
    if (!fileHasStyle && (style == FontStyle::Bold || style == FontStyle::BoldAndItalic)) synthetic |= TTF_STYLE_BOLD;
    if (!fileHasStyle && (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)) synthetic |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, synthetic);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(" \t\n", start);
        const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The measure the wrapping itself uses: how many characters of the word fit the width.
        int extent = 0, count = 0;
        // Two separators in a row give an empty word, which is skipped.
        if (!word.empty() && TTF_MeasureUTF8(font, word.c_str(), wrapWidth, &extent, &count) == 0) {
            std::size_t characters = 0;
            // Counts characters, not bytes, to match what the measure returns: UTF-8 continuation
            // bytes (10xxxxxx) are left out, so "é" is one. If 3 of the 4 in "ZOOM" fit, the word
            // would be split.
            for (unsigned char ch : word) characters += (ch & 0xC0) != 0x80;
            if (std::size_t(count) < characters) return true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

int TextCache::WholeWordsPixelSize(const std::string& text, const std::string& family, FontStyle style, int pixels,
                                   int smallestPixels, int wrapWidth) {
    pixels = std::clamp(pixels, 1, kMaxPixelSize);
    smallestPixels = std::clamp(smallestPixels, 1, pixels);
    if (wrapWidth <= 0 || text.empty()) return pixels;
    const WholeWordsKey key{text, family, int(style), pixels, smallestPixels, wrapWidth};
    if (auto it = wholeWords.find(key); it != wholeWords.end()) return it->second;
    // Stays at the full size if every size down to the smallest splits a word. From 20 with a
    // smallest of 14, a text that first holds together at 16 gives 16; one that never does gives
    // 20.
    int chosen = pixels;
    for (int size = pixels; size >= smallestPixels; --size) {
        if (!SplitsAWord(text, family, style, size, wrapWidth)) {
            chosen = size;
            break;
        }
    }
    wholeWords.emplace(key, chosen);
    return chosen;
}

int TextCache::FitPixelSize(const std::string& text, const std::string& family, FontStyle style, int basePixels,
                            int wantedPixels, float boxWidth, float boxHeight, bool wrap, int horizontal) {
    basePixels = std::clamp(basePixels, 1, kMaxPixelSize);
    // The wanted size is raised to the base if it is below it, so the answer is never smaller than
    // the base.
    wantedPixels = std::clamp(wantedPixels, basePixels, kMaxPixelSize);
    if (wantedPixels == basePixels || text.empty()) return wantedPixels;
    const int width = std::max(0, int(std::floor(boxWidth)));
    const int height = int(std::floor(boxHeight));
    // The last field packs two settings: wrap in the lowest bit, alignment above it, so wrapped
    // and centred (1) is 3.
    const FitKey key{text, family, int(style), basePixels, wantedPixels, width, height, (wrap ? 1 : 0) + 2 * horizontal};
    if (auto it = fits.find(key); it != fits.end()) return it->second;
    // One pixel of slack, as the layout rounds the box's corners to whole pixels.
    // Wrapping breaks a word that is wider than the box: a size at which any word is counts as
    // not fitting, so "ZOOM" never becomes "ZOO" over "M".
    const auto fitsAt = [&](int pixels) {
        // Each size tried is really rendered and leaves an entry in the cache, which ages out like
        // any other if it is not drawn.
        const TextImage& image = Get(text, family, style, pixels, wrap ? width : 0, horizontal);
        if (float(image.width) > boxWidth + 1.0f || float(image.height) > boxHeight + 1.0f) return false;
        return !wrap || !SplitsAWord(text, family, style, pixels, width);
    };
    int chosen = basePixels;
    if (fitsAt(wantedPixels)) {
        chosen = wantedPixels;
    } else {
        // Larger never fits where a smaller size does not (wrapping only adds lines as it grows).
        int low = basePixels, high = wantedPixels - 1;
        // low is the best size so far; the base is accepted untested, so it is the answer even
        // when nothing fits. Rounding mid up makes low = mid always advance. With base 12, wanted
        // 20 and 15 the largest that fits: 16 fails, 14 fits, 15 fits, and low ends at 15.
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            if (fitsAt(mid)) low = mid;
            else high = mid - 1;
        }
        chosen = low;
    }
    fits.emplace(key, chosen);
    return chosen;
}

void TextCache::EndFrame() {
    ++frame;
    if (frame % (kForgetAfterFrames * 2) == 0) {  // the sizes tried are forgotten too
        fits.clear();
        wholeWords.clear();
    }
    if (frame % 60 != 0) return;
    // The sweep runs every 60 frames, so an entry can outlive the limit a little: last used at
    // frame 100, it survives the sweep at 360 (260 idle) and 400 is no sweep, so it goes at 420
    // (320 idle).
    std::erase_if(entries, [&](const auto& kv) { return frame - kv.second.lastUsed > kForgetAfterFrames; });
}

}  // namespace cw::gl
