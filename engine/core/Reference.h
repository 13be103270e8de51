// A reference to a scene object or to one of its components, as scene files, prefab overrides,
// event bindings and the scenario runner write it, with its one parser, printer and resolver:
//
//   "@Canvas/MainMenu"          an object, by the names on its path
//   "@Canvas/TopBar#TopBarScript" the first component of that type (or a derived one) there
//   "@Hud#Label[1]"             the second such component on the object
//   "@Level/Thug[2]"            the third child named "Thug" (only where names repeat)
//   "@", "@#Type"               the scope's own root (inside a prefab file)
//
// A path starts in a scope: below one root object (a prefab's), or at the roots of a scene and
// then at the objects kept across loads. A printed reference always resolves to what it was
// printed from, even where names or component types repeat.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class SceneObject;
class Component;
class Scene;
class World;
struct TypeInfo;

struct ReferenceTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;  // set when the reader wants a component or names "#Type"
};

// Where the paths of references start.
struct ReferenceScope {
    // Below this object ("" being the object itself); when null, at the roots below.
    SceneObject* root = nullptr;
    // Root lists read as one, in order: the first segment names a root among them, and its rank
    // ("Name[1]") counts across them.
    std::vector<const std::vector<std::shared_ptr<SceneObject>>*> rootLists;

    static ReferenceScope Below(SceneObject& root);
    // Every loaded scene of the world, the active one first (the runner's view).
    static ReferenceScope LoadedScenes(const World& world);
    // The same for the current world (none when there is no world).
    static ReferenceScope LoadedScenes();
    // The roots of one scene.
    static ReferenceScope RootsOf(const Scene& scene);
};

struct Reference {
    std::string objectPath;  // "" for the scope's own root
    std::string typeName;    // "" for the object itself
    int componentIndex = 0;  // among the object's components of typeName, derived types included

    // Parses "@...". Nothing, with `error` saying why, for any other text.
    static std::optional<Reference> Parse(std::string_view text, std::string* error = nullptr);
    // The reference from the roots of the object's scene: to the object, or to `component` on it.
    static Reference To(const SceneObject& object, const Component* component = nullptr);
    static Reference To(const Component& component);

    std::string ToString() const;
    // True for "@" and "@#Type": the scope's own root.
    bool NamesScopeRoot() const { return objectPath.empty(); }
};

// Resolves `ref` in `scope`. `wanted` is the component type the reader holds (nullptr for an
// object): without "#Type" it takes the object's first component of that type; with "#Type" the
// named one must be a `wanted`. Throws FieldError saying what is missing.
ReferenceTarget Resolve(const Reference& ref, const ReferenceScope& scope, const TypeInfo* wanted);

// The object at `path` (a reference's object part: "Canvas/MainMenu", "Level/Thug[2]") in `scope`,
// by the same rules as Resolve; nullptr when the path leads nowhere or is not one ("A//B", "A#B").
// The empty path is the scope's own root. Every object lookup by path goes through here.
SceneObject* FindObject(std::string_view path, const ReferenceScope& scope);

// The object's `index`-th live component whose type is `type` or derives from it; nullptr when
// there is none. The one rule for "the component of this type on that object".
Component* FindComponent(const SceneObject& object, const TypeInfo& type, int index = 0);

}  // namespace cw
