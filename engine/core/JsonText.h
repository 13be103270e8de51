// Reading and writing JSON text from outside: a parse error (syntax, or a number beyond the
// double range) says where it is by line and column; output never throws on bad UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace cw {

// "line L, column C: what is wrong".
class JsonTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::json ParseJsonText(std::string_view text);

// One line of JSON; bytes that are not UTF-8 come out as U+FFFD instead of throwing.
std::string DumpJsonLine(const nlohmann::json& value);

}  // namespace cw
