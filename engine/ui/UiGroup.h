// Switches a whole subtree of the UI at once: fades it (alpha), stops it reacting (interactable),
// or lets the pointer pass through it (catchesPointer).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/UnitFloat.h"

namespace cw {

class SceneObject;

class UiGroup : public Component {
public:
    static void Register(TypeBuilder<UiGroup>& t);

    bool interactable = true;
    bool catchesPointer = true;
    // Multiplies the opacity of everything below; kept within 0..1.
    UnitFloat alpha{1.0f};

    // Whether every enabled group at or above `object` lets its widgets react.
    static bool AllowsInteraction(const SceneObject& object);
};

}  // namespace cw
