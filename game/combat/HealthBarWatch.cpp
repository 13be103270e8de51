#include "game/combat/HealthBarWatch.h"

#include "game/level/HarmScope.h"

namespace cw {

// Designer fields: bar (none), onEmpty (no bindings); run time: emptied (false).
void HealthBarWatch::Register(TypeBuilder<HealthBarWatch>& t) {
    t.Field("bar", &HealthBarWatch::bar);
    t.Field("onEmpty", &HealthBarWatch::onEmpty);
    t.Field("emptied", &HealthBarWatch::emptied);
}
CW_REGISTER_TYPE(HealthBarWatch)

void HealthBarWatch::OnFrame() {
    Slider* slider = bar.Get();
    if (emptied || !slider || slider->GetValue() > slider->minValue) return;
    emptied = true;
    const HarmScope harm({Harm::Kind::HealthBarEmptied});
    onEmpty.Raise();
}

}  // namespace cw
