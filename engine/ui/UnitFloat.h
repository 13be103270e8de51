// A number that always stays within 0..1 (an image's fill amount), however it is set: from
// code, or through its designer field.
#pragma once

#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace cw {

class UnitFloat {
public:
    UnitFloat() = default;
    UnitFloat(float v) { Set(v); }
    UnitFloat& operator=(float v) {
        Set(v);
        return *this;
    }
    operator float() const { return value; }
    float Get() const { return value; }
    // NaN would slip through a plain clamp and poison drawing; it reads as empty instead.
    void Set(float v) { value = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

private:
    float value = 0.0f;
};

template <>
struct FieldCodec<UnitFloat> {
    static constexpr const char* kind = "float";
    static Json Write(const UnitFloat& v) { return double(v.Get()); }
    static void Read(const Json& j, UnitFloat& v, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number from 0 to 1, got " + Excerpt(j));
        v.Set(ReadFloat(j));
    }
};

}  // namespace cw
