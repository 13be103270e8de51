/*
 * Writes out the conformed value, but on reading stores the number without conforming it and then
 * has the slider update its visuals.
 */
#include "engine/ui/SliderValue.h"

#include "engine/ui/Slider.h"

namespace cw {

Json FieldCodec<SliderValue>::Write(const SliderValue& v) { return double(v.GetOwner().GetValue()); }

void FieldCodec<SliderValue>::Read(const Json& j, SliderValue& v, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + Excerpt(j));
    v.raw = ReadFloat(j);
    v.GetOwner().OnValueFieldWritten();
}

}  // namespace cw
