/*
 * Decides whether a widget accepts input, asking the groups only once it is live.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"

namespace cw {

bool Selectable::IsInteractable() const {
    return interactable && IsLive() && UiGroup::AllowsInteraction(GetSceneObject());
}

}  // namespace cw
