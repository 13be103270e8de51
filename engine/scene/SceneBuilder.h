// Builds object trees from scene and prefab JSON without raising any life-cycle call, then
// resolves every reference in one pass once the whole file is read: a field whose value holds
// references is remembered as (component, field, scope) and read again at the end, so no reader
// keeps an address into a value that a later read (an override) may resize. A bad file throws
// one SceneError naming the file, the object path and the field; nothing built is attached.
// Files set designer fields only (FieldMode).
//
// Object:   {"name", "active", "layer", "tag", "transform": {"position", "rotation" (Euler
//            degrees), "scale"}, "components": [{"type", "enabled", "fields": {...}}], "children"}
// Instance: {"prefab": "prefabs/X.json", "name", "active", "transform", "children",
//            "overrides": {"Child/Path#Type": {"field": value}, "#Type": {...}}}
// References (Reference.h): "@Root/Child" (from the scene's roots; inside a prefab file from the
//            prefab's root, "@" alone being the root itself), "@Path#Type" for a component. A
//            path found nowhere in the file may name an object kept across loads, never one of a
//            scene loaded now. An override's references are in the terms of the file that holds
//            the override, and it replaces whatever the prefab gave that field.
#pragma once

#include "engine/core/LoadContext.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cw {

class SceneObject;
struct FieldInfo;

class SceneBuilder : public LoadContext {
public:
    explicit SceneBuilder(std::string fileLabel);

    // At most this many objects come from one scene file or one prefab instance, prefab contents
    // included: about twenty times the largest story scene.
    static constexpr std::uint64_t kMaxObjects = 250000;

    // The roots of a scene document {"objects": [...]}.
    std::vector<std::shared_ptr<SceneObject>> BuildScene(const Json& document);
    // Root `index` of the same document alone (a load spread over frames); checks the document's
    // shape with the first. Returns every root built so far.
    std::vector<std::shared_ptr<SceneObject>> BuildSceneRoot(const Json& document, std::size_t index);
    // One instance of a prefab file.
    std::shared_ptr<SceneObject> BuildPrefab(const Prefab& prefab);
    // Resolves every reference read so far; throws SceneError for a path that leads nowhere.
    void Finish();

    // LoadContext
    ReferenceTarget ReadReference(const Reference& ref, const TypeInfo* wanted) override;
    std::shared_ptr<Object> LoadAsset(const std::string& ref, const TypeInfo* expectedType) override;

    // Reads one component's designer fields from JSON. A field read again here replaces what
    // was read for it before from entry `replaceFrom` of the pending fields on (an override).
    void ReadFields(Component& component, const Json& fields, std::size_t replaceFrom = SIZE_MAX);

private:
    // Every file read, by index: the scene file first, then each prefab instance.
    struct Scope {
        std::string file;
        SceneObject* root;  // the instance's root once built; nullptr for the scene's roots
    };
    // A field whose value holds references, read again by Finish.
    struct PendingField {
        Component* component;
        const FieldInfo* field;
        Json value;
        std::size_t scope;
        std::string where;
    };

    // The objects a document would make, prefab contents included, counted before anything is
    // built; a file past the limit is refused (a prefab fan-out multiplies from a few bytes).
    void CheckObjectCount(const Json& objects);
    std::uint64_t CountObjects(const Json& j, int prefabDepth, std::size_t nest);
    std::uint64_t CountPrefab(const std::string& file, int prefabDepth);

    std::shared_ptr<SceneObject> BuildObject(const Json& j, SceneObject* parent, int depth);
    std::shared_ptr<SceneObject> BuildInstance(const Json& j, SceneObject* parent, int depth);
    void CheckSceneDocument(const Json& document);
    void ReadTransform(SceneObject& object, const Json& j);
    [[noreturn]] void Fail(const std::string& what) const;
    template <class F>
    auto Guarded(F&& build);
    std::string Where() const;

    ReferenceScope ScopeAt(std::size_t index) const;

    std::size_t nesting = 0;  // objects being built, one inside the other
    std::vector<Scope> scopes;
    std::vector<std::size_t> reading;  // indices of the files being read now, innermost last
    std::vector<std::string> objectPath;
    std::string field;
    std::vector<PendingField> pending;
    bool sawReference = false;  // the field being read holds a reference
    std::optional<std::size_t> resolvingIn;  // set while Finish reads fields again
    std::vector<std::shared_ptr<SceneObject>> sceneRoots;
    std::map<std::string, std::uint64_t> prefabCounts;  // objects per prefab file, while counting
};

}  // namespace cw
