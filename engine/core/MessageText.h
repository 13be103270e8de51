// Outside input quoted in messages: a short excerpt of a JSON value (never the whole of a huge or
// deeply nested one), and control characters spelt out so a NUL cannot cut a message short.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace cw {

// The value as JSON text, cut after about `maxChars` characters (marked with "..."). Works at
// any nesting depth without deep recursion; invalid UTF-8 in texts comes out as \xNN.
std::string Excerpt(const nlohmann::json& value, std::size_t maxChars = 60);

// `text` with every control character (below 0x20, and 0x7F) written as \n, \t, \r or \xNN.
// Running it twice changes nothing more.
std::string EscapeControls(std::string_view text);

}  // namespace cw
