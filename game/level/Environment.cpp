/*
 * Converts settings to and from their stored form: the name where the table has one, the plain
 * number otherwise. Read accepts both forms, so whatever Write produces can be loaded again.
 */
#include "game/level/Environment.h"

#include <limits>

namespace cw {

// The names start at value 0 without gaps, so this test also makes the value a valid index.
bool IsKnownEnvironment(Environment value) {
    const auto i = static_cast<std::int32_t>(value);
    return i >= 0 && i < static_cast<std::int32_t>(kEnvironmentNames.size());
}

std::string EnvironmentName(Environment value) {
    if (IsKnownEnvironment(value)) return kEnvironmentNames[static_cast<std::size_t>(value)];
    return std::to_string(static_cast<std::int32_t>(value));
}

Json FieldCodec<Environment>::Write(Environment v) {
    if (IsKnownEnvironment(v)) return kEnvironmentNames[static_cast<std::size_t>(v)];
    return static_cast<std::int32_t>(v);
}

void FieldCodec<Environment>::Read(const Json& j, Environment& v, LoadContext&) {
    // Names must match exactly, including case; a number in quotes such as "3" matches none and is
    // refused below.
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (std::size_t i = 0; i < kEnvironmentNames.size(); ++i) {
            if (text == kEnvironmentNames[i]) {
                v = static_cast<Environment>(i);
                return;
            }
        }
    } else if (j.is_number_integer()) {
        const long long i = j.get<long long>();
        // Checked while still wide, so 3000000000 is refused instead of being cut to 32 bits.
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max()) {
            v = static_cast<Environment>(i);
            return;
        }
    }
    std::string known;
    for (const char* n : kEnvironmentNames) known += (known.empty() ? "" : ", ") + std::string(n);
    throw FieldError("expected one of " + known + " or a whole number, got " + Excerpt(j));
}

}  // namespace cw
