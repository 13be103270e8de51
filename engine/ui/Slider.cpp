/*
 * Turns pointer positions into a value within the slider's range and moves the fill and handle to
 * match. A press or drag becomes a fraction of the rectangle, then a value, which passes through
 * the same quiet setter that code uses; only the input path then raises onChange. Reads conform
 * the stored number again, so a range changed later still holds.
 */
#include "engine/ui/Slider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace cw {

Slider::Slider() { onChange.valueKind = ArgKind::Float; }

// Designer fields: interactable (true), minValue (0), maxValue (1), wholeSteps (false),
// value (0, kept in range), direction (LeftToRight), onChange (no bindings; dynamic
// bindings receive the value), fillRect (none), handleRect (none).
void Slider::Register(TypeBuilder<Slider>& t) {
    t.Field<bool>("interactable", &Slider::interactable, FieldMode::Designer);
    t.Field("minValue", &Slider::minValue, FieldMode::Designer);
    t.Field("maxValue", &Slider::maxValue, FieldMode::Designer);
    t.Field("wholeSteps", &Slider::wholeSteps, FieldMode::Designer);
    t.Field("value", &Slider::value, FieldMode::Designer);
    t.Field("direction", &Slider::direction, FieldMode::Designer);
    t.Field("onChange", &Slider::onChange, FieldMode::Designer);
    t.Field("fillRect", &Slider::fillRect, FieldMode::Designer);
    t.Field("handleRect", &Slider::handleRect, FieldMode::Designer);
    t.Handler("SetValueQuietly", &Slider::SetValueQuietly);
}
CW_REGISTER_TYPE(Slider)

float Slider::Conform(float v) const {
    // The bounds may be given in either order; std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // Tested before the clamp, which would let NaN through because its comparisons all fail.
    if (std::isnan(v)) return lo;
    v = std::clamp(v, lo, hi);
    // Clamp again: with fractional bounds rounding may step outside the range.
    if (wholeSteps) v = std::clamp(std::round(v), lo, hi);
    return v;
}

float Slider::GetValue() const { return Conform(value.raw); }

void Slider::SetValueQuietly(float v) {
    value.raw = Conform(v);
    UpdateVisuals();
}

float Slider::GetNormalizedValue() const {
    // The span keeps its sign, so swapped bounds work: from 10 to 0, a value of 7.5 gives -2.5 /
    // -10 = 0.25.
    const float span = maxValue - minValue;
    if (span == 0.0f) return 0.0f;
    return std::clamp((GetValue() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValueQuietly(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

bool Slider::SetValueFromInput(float v) {
    if (!IsInteractable()) return false;
    // Compares conformed values, so with whole steps a drag from 3 to 3.2 rounds back to 3 and
    // raises nothing.
    const float before = GetValue();
    SetValueQuietly(v);
    const float after = GetValue();
    if (after == before) return false;
    HandlerArg moved;
    moved.kind = ArgKind::Float;
    moved.f = after;
    onChange.Raise(moved);
    return true;
}

float Slider::FractionAt(const glm::vec2& screenPoint) const {
    const Rect r = UiRect::ScreenRectOf(GetSceneObject());
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // A rectangle with no length would divide by zero; the current fraction stands in.
    if (r.size[axis] <= 0.0f) return GetNormalizedValue();
    const float f = std::clamp((screenPoint[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // With RightToLeft, a pointer at 150 on a rectangle starting at 100 and 200 wide gives 0.25,
    // turned into 0.75.
    return reversed ? 1.0f - f : f;
}

void Slider::OnPointerDown(const glm::vec2& screenPoint) {
    SetValueFromInput(minValue + (maxValue - minValue) * FractionAt(screenPoint));
}

void Slider::OnDrag(const glm::vec2& screenPoint) { OnPointerDown(screenPoint); }

void Slider::OnCreated() {
    value.raw = GetValue();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = GetNormalizedValue();
    if (UiRect* fill = fillRect.Get()) {
        // Only the slider's axis is written. Reversed at 0.25, the fill spans 0.75 to 1 and the
        // handle sits at 0.75.
        fill->anchorFrom[axis] = reversed ? 1.0f - n : 0.0f;
        fill->anchorTo[axis] = reversed ? 1.0f : n;
    }
    if (UiRect* handle = handleRect.Get()) {
        handle->anchorFrom[axis] = handle->anchorTo[axis] = reversed ? 1.0f - n : n;
    }
}

}  // namespace cw
