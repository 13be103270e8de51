/*
 * Turns outside data into text fit for a message. Excerpt walks a JSON value and appends to one
 * string, whose total length is the budget at every level, then trims what ran over. Quoted texts
 * go through a UTF-8 check and the same control escapes that EscapeControls gives plain text.
 */
#include "engine/core/MessageText.h"

#include <cstdio>

namespace cw {
namespace {

void AppendHex(std::string& out, unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(c));
    out += buffer;
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // The first byte gives the length and the top bits, and each later byte adds six more. E2 82
    // AC starts with 2, becomes 0x82 and then 0x20AC, which is at least 0x800, so the result is 3.
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) n = 2, minimum = 0x80, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, minimum = 0x800, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, minimum = 0x10000, code = c & 0x07;
    else return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        code = (code << 6) | (d & 0x3F);
    }
    // Refuses characters written longer than needed (C0 80 decodes to 0, below 0x80), values
    // beyond Unicode and surrogate halves.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

// The limit applies to all of `out`, not to this text alone. When it stops the loop, the closing
// quote still goes on and takes the length past the limit, which makes Excerpt cut and add "...".
void AppendQuoted(std::string& out, std::string_view text, std::size_t limit) {
    out += '"';
    for (std::size_t i = 0; i < text.size() && out.size() < limit;) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out += EscapeControls(text.substr(i, 1));
            ++i;
        } else if (const std::size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            AppendHex(out, c);
            ++i;
        }
    }
    out += '"';
}

// Stops as soon as the budget is spent: every level writes at least one character, so the
// recursion is never deeper than the excerpt is long.
void AppendValue(std::string& out, const nlohmann::json& value, std::size_t limit) {
    if (out.size() >= limit) return;
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (out.size() >= limit) return;
                if (!first) out += ", ";
                first = false;
                AppendQuoted(out, it.key(), limit);
                out += ": ";
                AppendValue(out, it.value(), limit);
            }
            out += '}';
            return;
        }
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (out.size() >= limit) return;
                if (!first) out += ", ";
                first = false;
                AppendValue(out, element, limit);
            }
            out += ']';
            return;
        }
        case nlohmann::json::value_t::string:
            // Taken by reference, so a huge string is not copied for a short excerpt.
            AppendQuoted(out, value.get_ref<const std::string&>(), limit);
            return;
        case nlohmann::json::value_t::binary:
            out += "<binary>";
            return;
        default:
            out += value.dump();  // a number, true, false or null
            return;
    }
}

}  // namespace

std::string Excerpt(const nlohmann::json& value, std::size_t maxChars) {
    std::string out;
    AppendValue(out, value, maxChars);
    if (out.size() <= maxChars) return out;
    // Cut at a character boundary, never inside an escape's multi-byte neighbour.
    std::size_t cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    // If a three-byte character fills bytes 59 to 61 and the limit is 60, the cut moves back to 59
    // and drops it whole. The dots come on top of the limit.
    out.resize(cut);
    return out + "...";
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, because a signed char would make bytes from 0x80 up negative and escape them
        // as controls. Those bytes pass unchanged, valid UTF-8 or not, and so do backslashes,
        // which is why a second run changes nothing.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) out += ch;
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else AppendHex(out, c);
    }
    return out;
}

}  // namespace cw
