/*
 * Poses the gun mount each frame from two things it reads off the rig: the zoom toggle hides the
 * model, and the scope animator's progress sets the kick. The kick is applied to the rest pose
 * stored on the first frame, so offsets never add up. Without a rig above it, nothing is changed.
 */
#include "game/combat/GunInView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/combat/FirstPersonController.h"
#include "game/profile/AccessibilityPrefs.h"

#include <algorithm>

namespace cw {

// Designer fields: model (the drawn gun), recoilState ("Recoil"), recoilDistance (0.08 m),
// recoilLift (6 degrees).
void GunInView::Register(TypeBuilder<GunInView>& t) {
    t.Field("model", &GunInView::model, FieldMode::Designer);
    t.Field("recoilState", &GunInView::recoilState, FieldMode::Designer);
    t.Field("recoilDistance", &GunInView::recoilDistance, FieldMode::Designer);
    t.Field("recoilLift", &GunInView::recoilLift, FieldMode::Designer);
}
CW_REGISTER_TYPE(GunInView)

void GunInView::OnFirstFrame() {
    rig = GetSceneObject().FindInParents<FirstPersonController>();
    restPosition = GetTransform().GetLocalPosition();
    restRotation = GetTransform().GetLocalRotation();
}

void GunInView::OnFrame() {
    if (!rig) return;
    // Through the scope the overlay is the view; the model would only fill the lens.
    if (model) model->SetShown(!rig->zoomToggle);

    // Falls from 1 to 0 as the recoil state plays: at normalized time 0.25 it is 0.75, so the
    // default gun sits 0.06 m back and 4.5 degrees up. Otherwise, or with reduced motion, it stays
    // 0 and the mount returns to rest.
    float kick = 0.0f;
    if (SceneObject* scope = rig->scope.Get())
        if (Animator* anim = scope->GetComponent<Animator>();
            anim && anim->IsInState(recoilState) && !AccessibilityPrefs::GetReducedMotion())
            kick = 1.0f - std::clamp(anim->GetNormalizedTime(), 0.0f, 1.0f);
    GetTransform().SetLocalPosition(restPosition - glm::vec3(0.0f, 0.0f, recoilDistance * kick));
    GetTransform().SetLocalRotation(restRotation * glm::angleAxis(glm::radians(-recoilLift * kick), glm::vec3(1, 0, 0)));
}

}  // namespace cw
