#include "engine/core/JsonText.h"

#include "engine/core/MessageText.h"

#include <set>
#include <vector>

namespace cw {
namespace {

using Json = nlohmann::json;

// The library's document builder, with its errors given a line and a column (the library's own
// message for a number out of range names neither), and a key written twice in one object refused
// with its place: the library would keep the last one without a word.
class PlacedDomBuilder {
public:
    // Keeps a reference to the result and a view of the text, so both must outlive the builder.
    PlacedDomBuilder(Json& result, std::string_view text) : dom(result, true), text(text) {}

    bool null() { return Value() && dom.null(); }
    bool boolean(bool v) { return Value() && dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return Value() && dom.number_float(v, s); }
    bool string(std::string& v) { return Value() && dom.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom.binary(v); }
    bool start_object(std::size_t n) {
        Value();
        open.push_back({true, {}, {}, 0});
        return dom.start_object(n);
    }
    bool key(std::string& v) {
        Level& level = open.back();
        if (!level.keys.insert(v).second)
            throw JsonTextError(Place() + ": the key \"" + EscapeControls(v) + "\" appears twice in one object");
        level.key = v;
        return dom.key(v);
    }
    bool end_object() {
        open.pop_back();
        return dom.end_object();
    }
    bool start_array(std::size_t n) {
        Value();
        open.push_back({false, {}, {}, 0});
        return dom.start_array(n);
    }
    bool end_array() {
        open.pop_back();
        return dom.end_array();
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::size_t line = 1;
        std::size_t lineStart = 0;
        // At the end of input the library's position can lie one past the text, hence the clamp.
        const std::size_t end = std::min(position, text.size());
        for (std::size_t i = 0; i < end; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        const std::size_t column = end - lineStart;
        throw JsonTextError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                            EscapeControls(Reason(e.what())));
    }

private:
    struct Level {
        bool object;
        std::set<std::string> keys;  // objects: the keys seen so far
        std::string key;             // objects: the key of the value being read
        std::size_t next;            // arrays: the index of the next element
    };

    // Counts the elements of the array being read, for Place.
    bool Value() {
        if (!open.empty() && !open.back().object) ++open.back().next;
        return true;
    }
    // The place of the innermost object as a path of keys and indices ("objects/2/components/0"),
    // or "the top" for the document itself.
    std::string Place() const {
        std::string place;
        for (std::size_t i = 0; i + 1 < open.size(); ++i) {
            const Level& level = open[i];
            place += (place.empty() ? "" : "/") +
                     (level.object ? EscapeControls(level.key) : std::to_string(level.next - 1));
        }
        return place.empty() ? "the top" : "\"" + place + "\"";
    }

    // "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..." without
    // the library's tag and its own place.
    static std::string Reason(std::string what) {
        if (what.rfind("[json.exception.", 0) == 0)
            if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        // A number out of range has no such prefix, so it loses just its tag and keeps the rest of
        // its message.
        if (what.rfind("parse error", 0) == 0)
            if (const auto colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
        return what;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    std::string_view text;
    std::vector<Level> open;  // the objects and arrays being read, innermost last
};

}  // namespace

Json ParseJsonText(std::string_view text) {
    Json result;
    PlacedDomBuilder builder(result, text);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return result;
}

// An indent of -1 puts everything on one line, and line breaks inside strings are written as
// escapes.
std::string DumpJsonLine(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace cw
