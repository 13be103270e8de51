/*
 * Polls the slider every frame and raises the event inside a harm scope the first time the value
 * is at or below the minimum.
 */
#include "game/combat/HealthBarWatch.h"

#include "game/level/HarmScope.h"

namespace cw {

// Designer fields: bar (none), onEmpty (no bindings); run time: emptied (false).
void HealthBarWatch::Register(TypeBuilder<HealthBarWatch>& t) {
    t.Field("bar", &HealthBarWatch::bar, FieldMode::Designer);
    t.Field("onEmpty", &HealthBarWatch::onEmpty, FieldMode::Designer);
    t.Field("emptied", &HealthBarWatch::emptied, FieldMode::RunTime);
}
CW_REGISTER_TYPE(HealthBarWatch)

void HealthBarWatch::OnFrame() {
    Slider* slider = bar.Get();
    if (emptied || !slider || slider->GetValue() > slider->minValue) return;
    // Set before the raise, so a binding that leads back here cannot raise the event twice.
    emptied = true;
    const HarmScope harm({Harm::Kind::HealthBarEmptied});
    onEmpty.Raise();
}

}  // namespace cw
