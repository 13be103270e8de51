/*
 * Decides each frame whether the scope overlay or the hip mark is visible, then places the overlay
 * at its rest position plus any recoil kick. The aimers are looked up first, because visibility
 * follows from which one is live and whether the rig is zoomed.
 */
#include "game/combat/ScopeView.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/SniperController.h"
#include "game/profile/AccessibilityPrefs.h"

#include <algorithm>

namespace cw {

// Designer fields: recoilState ("Recoil"), recoilKick (40 UI points), hipMark (none).
void ScopeView::Register(TypeBuilder<ScopeView>& t) {
    t.Field("recoilState", &ScopeView::recoilState, FieldMode::Designer);
    t.Field("recoilKick", &ScopeView::recoilKick, FieldMode::Designer);
    t.Field("hipMark", &ScopeView::hipMark, FieldMode::Designer);
}
CW_REGISTER_TYPE(ScopeView)

void ScopeView::OnFirstFrame() {
    if (UiRect* rect = GetSceneObject().GetComponent<UiRect>()) restPosition = rect->offset;
}

// One live aimer is enough to stop the search; otherwise both references are refreshed together,
// and either may come back empty.
void ScopeView::FindAimer() {
    // The rig appears only when the player confirms the briefing; look again until it is there.
    if ((rig && rig->IsLive()) || (railScope && railScope->IsLive())) return;
    World& world = World::Current();
    railScope = world.FindFirst<SniperController>();
    rig = world.FindFirst<FirstPersonController>();
}

void ScopeView::OnFrame() {
    FindAimer();
    const bool rail = railScope && railScope->IsLive();
    const bool inPlay = rig && rig->IsLive();
    const bool zoomed = inPlay && rig->zoomToggle;
    lookingThrough = rail || zoomed;
    if (SceneObject* mark = hipMark.Get(); mark && mark->IsActiveFlag() != (inPlay && !lookingThrough))
        mark->SetShown(inPlay && !lookingThrough);
    if (UiGroup* group = GetSceneObject().GetComponent<UiGroup>()) {
        group->alpha = lookingThrough ? 1.0f : 0.0f;
        group->catchesPointer = false;
    }

    UiRect* rect = GetSceneObject().GetComponent<UiRect>();
    if (!rect) return;
    // The kick fades linearly: with 40 points, a normalized time of 0.25 gives 30, and from 1
    // onwards the clamp holds it at 0 instead of letting it go negative.
    float kick = 0.0f;
    // Reduced motion: the recoil still cycles, the overlay stays put.
    if (Animator* anim = GetSceneObject().GetComponent<Animator>();
        anim && anim->IsInState(recoilState) && !AccessibilityPrefs::GetReducedMotion())
        kick = recoilKick * (1.0f - std::clamp(anim->GetNormalizedTime(), 0.0f, 1.0f));
    // Built from the rest position, not the current offset, so kicks don't add up from frame to
    // frame.
    rect->offset = restPosition + glm::vec2(0.0f, kick);
}

}  // namespace cw
