/*
 * Translates between key codes and their names by searching one table in both directions, so a
 * listed key's name reads back as the same key. Names must match exactly, case included.
 */
#include "engine/input/KeyCode.h"

#include <string>
#include <utility>
#include <vector>

namespace cw {
namespace {

// Built once, on first use, and unchanged afterwards, so views of its names stay valid.
const std::vector<std::pair<std::string, KeyCode>>& NameTable() {
    static const auto table = [] {
        std::vector<std::pair<std::string, KeyCode>> t = {
            {"None", KeyCode::None},           {"Backspace", KeyCode::Backspace},
            {"Tab", KeyCode::Tab},             {"Return", KeyCode::Return},
            {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space},
            {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow},
            {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
            {"LeftArrow", KeyCode::LeftArrow}, {"RightShift", KeyCode::RightShift},
            {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl},
            {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt},
            {"LeftAlt", KeyCode::LeftAlt},     {"Mouse0", KeyCode::Mouse0},
            {"Mouse1", KeyCode::Mouse1},       {"Mouse2", KeyCode::Mouse2},
        };
        // These three loops count up from the first code of each run, so the enum must keep
        // digits, letters and function keys consecutive. Here i = 3 gives "Alpha3"; in the last
        // loop i = 0 gives "F1".
        for (int i = 0; i < 10; ++i)
            t.emplace_back("Alpha" + std::to_string(i), KeyCode(int(KeyCode::Alpha0) + i));
        for (int i = 0; i < 26; ++i) t.emplace_back(std::string(1, char('A' + i)), KeyCode(int(KeyCode::A) + i));
        for (int i = 0; i < 12; ++i) t.emplace_back("F" + std::to_string(i + 1), KeyCode(int(KeyCode::F1) + i));
        return t;
    }();
    return table;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& [n, key] : NameTable())
        if (n == name) return key;
    return std::nullopt;
}

// A key missing from the table gives "None", which reads back as KeyCode::None and not as that
// key.
std::string_view KeyCodeName(KeyCode key) {
    for (const auto& [n, k] : NameTable())
        if (k == key) return n;
    return "None";
}

}  // namespace cw
