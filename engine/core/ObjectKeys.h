// Reading a designer-written JSON object key by key, for the field codecs of small structs
// (animator states, materials, look and walk settings): a key it does not know is refused.
#pragma once

#include "engine/core/FieldCodec.h"

#include <initializer_list>
#include <string>

namespace cw {

namespace detail {

// Reads the keys of a designer-written object through `read(key, value)`, refusing keys it does
// not know so a misspelt key is reported instead of silently ignored.
template <class ReadKey>
void ReadObjectFields(const Json& j, std::initializer_list<const char*> known, const char* what, ReadKey read) {
    if (!j.is_object()) throw FieldError(std::string("expected ") + what + " (an object), got " + Excerpt(j));
    for (const auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) throw FieldError(std::string("unknown key \"") + key + "\" in " + what);
        try {
            read(key, value);
        } catch (const FieldError& e) {
            throw FieldError(key + ": " + e.what());
        }
    }
}

}  // namespace detail

}  // namespace cw
