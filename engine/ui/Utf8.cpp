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
        if (seen == count) return i;
        ++seen;
    }
    return text.size();
}

std::string DropLast(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end > 0) --end;
    return std::string(text.substr(0, end));
}

}  // namespace cw::Utf8
