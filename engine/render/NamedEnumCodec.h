// A field codec for enumerations that designers write by name ("Sphere", "Point"); the plain
// number is still read, so files written by tools that store numbers load too.
#pragma once

#include "engine/core/FieldCodec.h"

#include <string>

namespace cw {

// `Names::values` lists the names in the order of the enumeration's values 0, 1, 2, ...
template <class E, class Names>
struct NamedEnumCodec {
    static constexpr const char* kind = "enum";
    static Json Write(E v) {
        const auto i = static_cast<std::size_t>(v);
        if (i < Names::values.size()) return Names::values[i];
        return static_cast<long long>(v);
    }
    static void Read(const Json& j, E& v, LoadContext&) {
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (std::size_t i = 0; i < Names::values.size(); ++i)
                if (text == Names::values[i]) {
                    v = static_cast<E>(i);
                    return;
                }
        } else if (j.is_number_integer()) {
            const long long i = j.get<long long>();
            if (i >= 0 && i < static_cast<long long>(Names::values.size())) {
                v = static_cast<E>(i);
                return;
            }
        }
        std::string known;
        for (const char* n : Names::values) known += (known.empty() ? "" : ", ") + std::string(n);
        throw FieldError("expected one of " + known + ", got " + Excerpt(j));
    }
};

}  // namespace cw
