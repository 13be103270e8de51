// UTF-8 helpers for text the player types: limits are counted in characters (code points),
// never in bytes, and cuts never split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cw::Utf8 {

// Code points in `text`; a stray continuation byte counts as nothing, a truncated sequence as one.
std::size_t CountCodePoints(std::string_view text);
// The byte length of the first `count` code points (the whole text when it has fewer).
std::size_t PrefixBytes(std::string_view text, std::size_t count);
// `text` without its last code point.
std::string DropLast(std::string_view text);

// One code point read from UTF-8 bytes; `length` 0 when the bytes there are no well-formed
// sequence (a stray continuation byte, a cut-off or overlong sequence, a surrogate, a value
// past U+10FFFF).
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
// The code point whose bytes start at `at` (which must lie within `text`).
Decoded DecodeAt(std::string_view text, std::size_t at);

}  // namespace cw::Utf8
