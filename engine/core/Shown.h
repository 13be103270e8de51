// Showing and hiding what a designer's reference points at: the object itself, or the object a
// component sits on. A reference left empty in the scene shows or hides nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace cw {

inline void SetShown(SceneObject* object, bool shown) {
    if (object) object->SetShown(shown);
}

inline void SetShown(Component* component, bool shown) {
    if (component) component->GetSceneObject().SetShown(shown);
}

template <class T>
void SetShown(const Ref<T>& target, bool shown) {
    SetShown(target.Get(), shown);
}

}  // namespace cw
