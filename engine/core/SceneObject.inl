// Template members of SceneObject.
#pragma once

#include "engine/core/Registry.h"

#include <cassert>

namespace cw {

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    const TypeInfo* type = TypeInfoOf<T>();
    assert(type && "AddComponent<T>: T is not registered; add CW_REGISTER_TYPE(T) beside its Register()");
    return static_cast<T*>(Attach(std::make_shared<T>(), *type));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::FindInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInScene) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children)
        if (T* found = child->FindInChildren<T>(includeHidden)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindAllInChildren(bool includeHidden) const {
    std::vector<T*> out;
    if (!includeHidden && !activeInScene) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (const auto& child : children)
        for (T* c : child->FindAllInChildren<T>(includeHidden)) out.push_back(c);
    return out;
}

template <class T>
T* SceneObject::FindInParents() const {
    for (const SceneObject* o = this; o; o = o->parent)
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace cw
