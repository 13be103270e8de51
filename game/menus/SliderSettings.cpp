#include "game/menus/SliderSettings.h"

#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: slider, guns (the gun table whose zoom minimums apply; none: the slider keeps
// the scene's range).
void SliderSettings::Register(TypeBuilder<SliderSettings>& t) {
    t.Field("slider", &SliderSettings::slider, FieldMode::Designer);
    t.Field("guns", &SliderSettings::guns, FieldMode::Designer);
    t.Handler("Reset", &SliderSettings::Reset);
}
CW_REGISTER_TYPE(SliderSettings)

std::optional<float> SliderSettings::MinimumForGun(int gunIndex) const {
    const GunEntry* gun = guns ? guns->Find(gunIndex) : nullptr;
    return gun ? gun->zoomMinimum : std::nullopt;
}

void SliderSettings::OnEnabled() {
    Slider* s = slider.Get();
    if (!s) return;
    // With gun 2 the minimum becomes 8, so a slider at 7 moves up to 8. A gun outside 0 to 3
    // leaves the minimum as it was.
    if (const auto minimum = MinimumForGun(PlayerPrefsManager::GetCurrentlySelectedGun())) {
        s->minValue = *minimum;
        s->SetValue(s->GetValue());  // the value keeps within the new range
    }
}

void SliderSettings::Reset() {
    if (Slider* s = slider.Get()) s->SetValue(s->maxValue);
}

}  // namespace cw
