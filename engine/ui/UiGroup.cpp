/*
 * Registers the group's fields and decides whether a widget may react by climbing from its object
 * through the parents.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/SceneObject.h"

namespace cw {

// Designer fields: interactable (true), catchesPointer (true), alpha (1).
void UiGroup::Register(TypeBuilder<UiGroup>& t) {
    t.Field("interactable", &UiGroup::interactable, FieldMode::Designer);
    t.Field("catchesPointer", &UiGroup::catchesPointer, FieldMode::Designer);
    t.Field("alpha", &UiGroup::alpha, FieldMode::Designer);
}
CW_REGISTER_TYPE(UiGroup)

bool UiGroup::AllowsInteraction(const SceneObject& object) {
    // The object's own groups count too, and one refusal settles it: an interactable group lower
    // down cannot lift a parent's ban.
    for (const SceneObject* o = &object; o; o = o->GetParent())
        for (const UiGroup* g : o->GetComponents<UiGroup>())
            if (g->IsEnabled() && !g->interactable) return false;
    return true;
}

}  // namespace cw
