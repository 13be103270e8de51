/*
 * Decides whether an object may be operated by checking the groups on it and on each ancestor; a
 * single refusal is final.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace cw {

// Designer fields: interactable (true), blocksRaycasts (true), alpha (1).
void CanvasGroup::Register(TypeBuilder<CanvasGroup>& t) {
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("alpha", &CanvasGroup::alpha);
}
CW_REGISTER_TYPE(CanvasGroup)

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->GetParent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->IsEnabled() && !g->interactable) return false;
    return true;
}

}  // namespace cw
