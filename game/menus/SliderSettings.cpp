#include "game/menus/SliderSettings.h"

#include "game/profile/PlayerPrefsManager.h"

namespace cw {

// Designer fields: slider.
void SliderSettings::Register(TypeBuilder<SliderSettings>& t) {
    t.Field("slider", &SliderSettings::slider, FieldMode::Designer);
    t.Handler("Reset", &SliderSettings::Reset);
}
CW_REGISTER_TYPE(SliderSettings)

std::optional<float> SliderSettings::MinimumForGun(int gunIndex) {
    switch (gunIndex) {
        case 0: return 6.0f;
        case 1: return 2.0f;
        case 2: return 8.0f;
        case 3: return 1.0f;
        default: return std::nullopt;
    }
}

void SliderSettings::OnEnabled() {
    Slider* s = slider.Get();
    if (!s) return;
    if (const auto minimum = MinimumForGun(PlayerPrefsManager::GetCurrentlySelectedGun())) {
        s->minValue = *minimum;
        s->SetValue(s->GetValue());  // the value keeps within the new range
    }
}

void SliderSettings::Reset() {
    if (Slider* s = slider.Get()) s->SetValue(s->maxValue);
}

}  // namespace cw
