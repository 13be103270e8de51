/*
 * Links scene objects into a tree and decides which of them are active. An object is active when
 * it is attached, shown, not destroyed and, if it has a parent, that parent is active.
 * RecomputeActivity works this out and passes it down the tree, so SetShown and Reparent both end
 * there. Component hooks run along the way and can change the tree again, which is why state is
 * read afresh after them.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Reference.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace cw {

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}
SceneObject::~SceneObject() = default;

Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent) root = root->parent;
    return root->scene;
}

std::string SceneObject::GetPath() const {
    std::string path = name;
    for (const SceneObject* p = parent; p; p = p->parent) path = p->name + "/" + path;
    return path;
}

void SceneObject::SetShown(bool value) {
    if (activeFlag == value) return;
    activeFlag = value;
    const bool attached = parent || scene;
    RecomputeActivity(parent ? parent->activeInScene : attached);
}

void SceneObject::RecomputeActivity(bool parentActive) {
    const bool attached = parent || scene;
    const bool now = attached && parentActive && activeFlag && !IsDestroyed();
    World* world = World::TryCurrent();
    if (now != activeInScene) {
        activeInScene = now;
        // Lookups by type see the whole object from the moment it is active, as a walk would.
        for (const auto& c : components) {
            // Removal goes through the world that indexed the component, so it works even when no
            // world is current.
            if (activeInScene && world) world->IndexComponent(*c);
            else if (!activeInScene && c->indexedIn) c->indexedIn->UnindexComponent(*c);
        }
        // Hooks may change the hierarchy or this list: walk a snapshot, re-check each step.
        const auto snapshot = components;
        for (const auto& c : snapshot) {
            if (c->IsDestroyed() || c->sceneObject != this) continue;
            if (activeInScene) {
                if (!c->awoken) {
                    // Set before the hook runs, so a nested pass started from OnCreated does not
                    // call it a second time.
                    c->awoken = true;
                    c->OnCreated();
                }
                // OnCreated may have hidden this object, or a nested pass may already have enabled
                // the component, so both are checked again.
                if (activeInScene && c->enabled && !c->enabledNow && world) world->OnComponentEnabled(*c);
            } else {
                if (c->enabledNow && world) world->OnComponentDisabled(*c);
                if (world) world->StopAllRoutines(*c);
            }
        }
    }
    // Children get the member and not `now`, because a hook above may have changed it meanwhile. A
    // child hidden by its own flag stays inactive when its parent is shown.
    const auto kids = children;
    for (const auto& child : kids)
        if (child->parent == this) child->RecomputeActivity(activeInScene);
}

void SceneObject::Reparent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent) return;
    for (SceneObject* p = newParent; p; p = p->parent)
        if (p == this) {
            Log::Error("Reparent: '" + GetPath() + "' cannot become a child of its own descendant");
            return;
        }
    const glm::vec3 pos = transform.GetPosition();
    const glm::quat rot = transform.GetRotation();
    const glm::vec3 scl = transform.GetLossyScale();

    // Keeps the object alive while it is in no list, since the erase below may drop its last
    // owner.
    std::shared_ptr<SceneObject> self = std::static_pointer_cast<SceneObject>(shared_from_this());
    // Must be read before the parent link is cleared: an object moved to no parent becomes a root
    // of the scene it was in.
    Scene* ownScene = GetScene();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    } else if (scene) {
        auto& roots = scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
    }
    parent = newParent;
    scene = nullptr;
    transform.OnParentChanged();
    if (World* world = World::TryCurrent()) world->OnObjectsReordered();
    if (newParent) {
        newParent->children.push_back(self);
    } else if (ownScene) {
        scene = ownScene;
        ownScene->roots.push_back(self);
    }
    if (keepWorldPose) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        const glm::vec3 parentScale = newParent ? newParent->transform.GetLossyScale() : glm::vec3(1.0f);
        glm::vec3 local = scl;
        // A world scale of 6 under a parent scale of 2 gives a local 3. A zero parent scale cannot
        // be divided by, so the world value is used as it is.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.0f ? scl[i] / parentScale[i] : scl[i];
        transform.SetLocalScale(local);
    }
    // Comes last so that hooks see the new parent and the restored pose.
    RecomputeActivity(newParent ? newParent->activeInScene : scene != nullptr);
}

Component* SceneObject::Attach(std::shared_ptr<Component> component, const TypeInfo& type) {
    Component* c = component.get();
    c->sceneObject = this;
    c->type = &type;
    c->hooks = type.hooks;
    components.push_back(std::move(component));
    // On an inactive object OnCreated waits until RecomputeActivity finds the object active.
    if (activeInScene) {
        if (World* w = World::TryCurrent()) w->IndexComponent(*c);
        c->awoken = true;
        c->OnCreated();
        if (activeInScene && c->enabled && !c->enabledNow)
            if (World* w = World::TryCurrent()) w->OnComponentEnabled(*c);
    }
    return c;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    // An abstract component type is registered without a factory, so isComponent alone is not
    // enough.
    if (!type.isComponent || !type.factory) {
        Log::Error("AddComponent: '" + type.name + "' is not a component type that can be created");
        return nullptr;
    }
    auto made = std::dynamic_pointer_cast<Component>(type.factory());
    return Attach(std::move(made), type);
}

Component* SceneObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) {
        Log::Error("AddComponent: no component type named '" + std::string(typeName) + "'");
        return nullptr;
    }
    return AddComponent(*type);
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = Registry::Get().Find(typeName);
    // An unknown type name gives null without a log entry, unlike AddComponent.
    return type ? FindComponent(*this, *type) : nullptr;
}

}  // namespace cw
