// Builds object trees from scene and prefab JSON without raising any life-cycle call, then
// resolves every reference in one pass once the whole file is read. A bad file throws one
// SceneError naming the file, the object path and the field; nothing built is attached.
//
// Object:   {"name", "active", "layer", "tag", "transform": {"position", "rotation" (Euler
//            degrees), "scale"}, "components": [{"type", "enabled", "fields": {...}}], "children"}
// Instance: {"prefab": "prefabs/X.json", "name", "active", "transform", "children",
//            "overrides": {"Child/Path#Type": {"field": value}, "#Type": {...}}}
// References: "@Root/Child" (from the scene's roots; inside a prefab file from the prefab's
//            root, "@" alone being the root itself), "@Path#Type" for a component. A path found
//            nowhere in the file may name an object kept across loads, never one of a scene
//            loaded now.
#pragma once

#include "engine/core/LoadContext.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cw {

class SceneObject;

class SceneBuilder : public LoadContext {
public:
    explicit SceneBuilder(std::string fileLabel);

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
    void ResolveReference(const std::string& path, const TypeInfo* componentType,
                          std::function<void(SceneObject*, Component*)> assign) override;
    std::shared_ptr<Object> LoadAsset(const std::string& ref, const TypeInfo* expectedType) override;

    // Reads one component's fields from JSON (used for overrides and the runner's writes too).
    void ReadFields(Component& component, const Json& fields);

private:
    struct Scope {
        std::string file;
        SceneObject* root;  // prefab root, or nullptr for the scene's roots
    };
    struct Pending {
        std::string path;
        const TypeInfo* componentType;
        std::function<void(SceneObject*, Component*)> assign;
        std::string where;
        SceneObject* scopeRoot;
    };

    std::shared_ptr<SceneObject> BuildObject(const Json& j, SceneObject* parent, int depth);
    std::shared_ptr<SceneObject> BuildInstance(const Json& j, SceneObject* parent, int depth);
    void CheckSceneDocument(const Json& document);
    void ReadTransform(SceneObject& object, const Json& j);
    [[noreturn]] void Fail(const std::string& what) const;
    template <class F>
    auto Guarded(F&& build);
    std::string Where() const;

    std::size_t nesting = 0;  // objects being built, one inside the other
    std::vector<Scope> scopes;
    std::vector<std::string> objectPath;
    std::string field;
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<SceneObject>> sceneRoots;
};

}  // namespace cw
