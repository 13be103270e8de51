/*
 * Sets the alpha of a UiGroup to one or zero, once when the component is enabled and again at the
 * end of each frame. Both paths recompute the answer from the level state and the kill cam, so no
 * shown flag has to be kept in step.
 */
#include "game/combat/PlayScreenLayer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "game/combat/KillCam.h"
#include "game/level/GameStateManager.h"

namespace cw {

// No fields: it needs a UiGroup on its object.
void PlayScreenLayer::Register(TypeBuilder<PlayScreenLayer>&) {}
CW_REGISTER_TYPE(PlayScreenLayer)

bool PlayScreenLayer::IsWanted() {
    const GameStateManager* level = GameStateManager::instance.Get();
    return level && level->IsPlayScreenOnTop() && !KillCam::IsAnyPlaying();
}

void PlayScreenLayer::OnEnabled() { Apply(); }

void PlayScreenLayer::OnFrameEnd() { Apply(); }

void PlayScreenLayer::Apply() {
    UiGroup* group = GetSceneObject().GetComponent<UiGroup>();
    if (!group) return;
    const bool wanted = IsWanted();
    group->alpha = wanted ? 1.0f : 0.0f;
}

}  // namespace cw
