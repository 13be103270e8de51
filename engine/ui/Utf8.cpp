/*
 * Counts, cuts and decodes UTF-8 by telling continuation bytes (10xxxxxx) from bytes that start a
 * character. Counting and cutting use only that test, so they take malformed text without
 * complaint; DecodeAt alone checks a whole sequence.
 */
#include "engine/ui/Utf8.h"

namespace cw::Utf8 {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t CountCodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // Checked before counting, so the cut lands after the previous character's last byte: for
        // "éa" (C3 A9 61) and a count of 1 it returns 2.
        if (seen == count) return i;
        ++seen;
    }
    return text.size();
}

std::string DropLast(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end - 1]))) --end;
    // Removes the start byte once its continuation bytes are gone; empty text stays empty.
    if (end > 0) --end;
    return std::string(text.substr(0, end));
}

Decoded DecodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;  // the smallest value this length may carry: below it is an overlong form
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        return {};  // a continuation byte, or 0xF8-0xFF which UTF-8 never uses
    }
    if (text.size() - at < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(c)) return {};
        // Each continuation byte adds six low bits: C3 A9 gives 0x03, then 0xC0 | 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, length};
}

}  // namespace cw::Utf8
