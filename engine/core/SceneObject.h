// A scene object: a name, an active flag, a layer, a transform, components and children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class Scene;
struct TypeInfo;

class SceneObject : public Object {
public:
    // Use World::CreateObject or Spawn; objects are always owned by a scene or a parent.
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int GetLayer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    // --- activity ----------------------------------------------------------------------------
    bool IsActiveFlag() const { return activeFlag; }
    bool IsActiveInScene() const { return activeInScene; }
    // Raises OnCreated (first time), OnEnabled and OnDisabled on every object whose effective activity
    // changes. Deactivating stops the coroutines of the object's components.
    void SetShown(bool value);

    // --- hierarchy ---------------------------------------------------------------------------
    SceneObject* GetParent() const { return parent; }
    const std::vector<std::shared_ptr<SceneObject>>& GetChildren() const { return children; }
    void Reparent(SceneObject* newParent, bool keepWorldPose = true);
    Scene* GetScene() const;
    // "Root/Child/Grandchild" from the scene root.
    std::string GetPath() const;

    // --- components --------------------------------------------------------------------------
    template <class T>
    T* AddComponent();
    // By registered type name; nullptr (and a log line) when the type is unknown.
    Component* AddComponent(std::string_view typeName);
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* FindInChildren(bool includeHidden = false) const;
    template <class T>
    T* FindInParents() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> FindAllInChildren(bool includeHidden = false) const;
    // By registered type name, derived types included.
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::shared_ptr<Component>>& GetAllComponents() const { return components; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;

    Component* Attach(std::shared_ptr<Component> component, const TypeInfo& type);
    void RecomputeActivity(bool parentActive);

    std::string name;
    std::string tag = "";
    int layer = 0;
    bool activeFlag = true;
    bool activeInScene = false;
    Transform transform{*this};
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;  // owning scene of the root of this object's tree
    std::vector<std::shared_ptr<SceneObject>> children;
    std::vector<std::shared_ptr<Component>> components;
};

}  // namespace cw

#include "engine/core/SceneObject.inl"
