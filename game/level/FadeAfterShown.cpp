/*
 * Turns the game time since its object was enabled into the opacity of its UiGroup: full during
 * the hold, then falling evenly, and finally the object is hidden. Enabling restarts both clock
 * and opacity.
 */
#include "game/level/FadeAfterShown.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UiGroup.h"

#include <algorithm>

namespace cw {

// Designer fields: holdSeconds (5), fadeSeconds (1.5); run time: shownFor. Needs a UiGroup on
// its object.
void FadeAfterShown::Register(TypeBuilder<FadeAfterShown>& t) {
    t.Field("holdSeconds", &FadeAfterShown::holdSeconds, FieldMode::Designer);
    t.Field("fadeSeconds", &FadeAfterShown::fadeSeconds, FieldMode::Designer);
    t.Field("shownFor", &FadeAfterShown::shownFor, FieldMode::RunTime);
}
CW_REGISTER_TYPE(FadeAfterShown)

void FadeAfterShown::OnEnabled() {
    shownFor = 0.0f;
    SetAlpha(1.0f);
}

void FadeAfterShown::OnFrame() {
    shownFor += Time::DeltaTime();
    const float fading = shownFor - std::max(holdSeconds, 0.0f);
    if (fading < 0.0f) return;
    // Tested before the division below, so a fade time of 0 hides the object at once.
    if (fadeSeconds <= 0.0f || fading >= fadeSeconds) {
        GetSceneObject().SetShown(false);
        return;
    }
    // With hold 5 and fade 1.5, 5.75 s gives 0.5.
    SetAlpha(1.0f - fading / fadeSeconds);
}

void FadeAfterShown::SetAlpha(float alpha) {
    if (UiGroup* group = GetSceneObject().GetComponent<UiGroup>()) group->alpha = alpha;
}

}  // namespace cw
