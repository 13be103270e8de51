// A value between a minimum and a maximum that a person drags. The value always stays in range
// (and whole when wholeSteps); only a person's input fires onChange, never code.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SliderValue.h"

namespace cw {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<const char*, 4> names = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable {
public:
    static void Register(TypeBuilder<Slider>& t);
    Slider();

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeSteps = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Carries the new value (a float) to dynamic bindings.
    Event onChange;
    // Kept in step with the value for drawing: the fill spans 0..value along the slider's axis,
    // the handle sits at the value.
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;

    // --- the value, from code (never fires) -------------------------------------------------------
    float GetValue() const;
    void SetValue(float v) { SetValueQuietly(v); }
    void SetValueQuietly(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float GetNormalizedValue() const;
    void SetNormalizedValue(float fraction);

    // --- a person's input (fires onChange when the value changes) ---------------------------
    // The handle moved to `v` (clamped and rounded like any value); false when nothing changed or
    // the slider is not interactable.
    bool SetValueFromInput(float v);
    // Pressing or dragging puts the value at the pointer along the slider's own rectangle.
    void OnPointerDown(const glm::vec2& screenPoint) override;
    void OnDrag(const glm::vec2& screenPoint) override;

    void OnCreated() override;
    // After the designer field was written (scene load or the runner): the range may not be
    // read yet, so the stored value is conformed on reading and at OnCreated.
    void OnValueFieldWritten() { UpdateVisuals(); }

    // `v` within the range and rounded when whole numbers are asked for.
    float Conform(float v) const;

private:
    void UpdateVisuals();
    float FractionAt(const glm::vec2& screenPoint) const;

    SliderValue value{*this};
};

}  // namespace cw
