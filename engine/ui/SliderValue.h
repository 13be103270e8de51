// A slider's value as its designer field: reading it gives the value kept within the slider's
// range; writing it stores what was written, so a scene may list the value before the range.
#pragma once

#include "engine/core/FieldCodec.h"

namespace cw {

class Slider;

class SliderValue {
public:
    explicit SliderValue(Slider& owner) : owner(&owner) {}
    SliderValue(const SliderValue&) = delete;
    SliderValue& operator=(const SliderValue&) = delete;

    // As stored, possibly out of range until the slider conforms it.
    float raw = 0.0f;
    Slider& GetOwner() const { return *owner; }

private:
    Slider* owner;  // the slider holding this value; it never outlives it
};

template <>
struct FieldCodec<SliderValue> {
    static constexpr const char* kind = "float";
    static Json Write(const SliderValue& v);
    static void Read(const Json& j, SliderValue& v, LoadContext& ctx);
};

}  // namespace cw
