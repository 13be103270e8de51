/*
 * Turns scene and prefab JSON into object trees that are not yet attached to a world. A document's
 * objects are counted first; then BuildObject and BuildInstance call each other down the tree,
 * while scopes, reading, objectPath and field track the place being read for error messages.
 * Fields that hold references collect in pending, and the caller must run Finish after the last
 * build to resolve them. Pending entries hold raw component pointers, so the built roots have to
 * stay alive until Finish returns.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <set>

namespace cw {
namespace {

// Instances at depth 0 to 15 are built and one at 16 is refused, which also ends a prefab that
// contains itself.
constexpr int kMaxPrefabDepth = 16;
// Objects inside objects, prefab contents included: far beyond any real scene, well inside the
// stack the builder's recursion needs (also under AddressSanitizer).
constexpr std::size_t kMaxObjectDepth = 100;

// Refuses misspelt keys instead of ignoring them. `j` must already be known to be an object, and
// `fail` is expected to throw: if it returned, the loop would go on to the next key.
void CheckKeys(const Json& j, const std::set<std::string>& allowed, const std::function<void(const std::string&)>& fail) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key())) fail("unknown key \"" + it.key() + "\"");
}

}  // namespace

// Scope 0 is the builder's own file and stays at the bottom of `reading`, so reading.back() is
// valid outside prefabs too. Its null root makes ScopeAt search the scene's roots.
SceneBuilder::SceneBuilder(std::string fileLabel) {
    scopes.push_back({std::move(fileLabel), nullptr});
    reading.push_back(0);
}

// Joins file, object path and field, leaving out empty parts, as in "scenes/A.json: Rig/Arm:
// transform". Inside a prefab the file is the prefab's and the path starts at its root.
std::string SceneBuilder::Where() const {
    std::string w = scopes[reading.back()].file;
    std::string path;
    for (const auto& p : objectPath) path += (path.empty() ? "" : "/") + p;
    if (!path.empty()) w += ": " + path;
    if (!field.empty()) w += ": " + field;
    return w;
}

// Nothing restores objectPath, field or reading after this throw, so a builder that has failed
// should be dropped, not used for another build.
void SceneBuilder::Fail(const std::string& what) const { throw SceneError(Where() + ": " + what); }

// The return type is deduced, so this definition has to stay above the members that call it.
template <class F>
auto SceneBuilder::Guarded(F&& build) {
    // A reader that trips over a value of an unexpected kind throws the JSON library's own
    // error; it leaves here as a SceneError naming the place it was reading, like any other.
    try {
        return build();
    } catch (const Json::exception& e) {
        Fail(std::string("a value of the wrong kind (") + e.what() + ")");
    }
}

void SceneBuilder::CheckSceneDocument(const Json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        Fail("a scene file holds {\"objects\": [...]}");
    CheckKeys(document, {"objects", "comment"}, [&](const std::string& m) { Fail(m); });
    CheckObjectCount(document["objects"]);
}

// --- counting before building --------------------------------------------------------------------

namespace {
// Saturating: a fan-out of prefabs can reach numbers past any integer.
constexpr std::uint64_t kCountCap = std::uint64_t(1) << 62;
// With `a` no larger than the cap, the sum is at most 2^63, which fits in 64 bits, so it cannot
// wrap before min cuts it back to 2^62.
std::uint64_t AddCapped(std::uint64_t a, std::uint64_t b) { return std::min(kCountCap, a + std::min(b, kCountCap)); }
}  // namespace

// Takes either a scene's list of roots or one single object. Exactly 250000 objects pass and
// 250001 are refused. The counts in prefabCounts serve one pass only.
void SceneBuilder::CheckObjectCount(const Json& objects) {
    prefabCounts.clear();
    std::uint64_t total = 0;
    if (objects.is_array())
        for (const Json& o : objects) total = AddCapped(total, CountObjects(o, 0, 0));
    else
        total = CountObjects(objects, 0, 0);
    prefabCounts.clear();
    if (total <= kMaxObjects) return;
    const std::string count = total >= kCountCap ? "more than " + std::to_string(kCountCap) : std::to_string(total);
    Fail("would make " + count + " objects (prefab instances counted with their contents), more than the " +
         std::to_string(kMaxObjects) + " one file may make; nothing was built");
}

// What the builder would refuse anyway (wrong kinds, nesting too deep, a missing prefab) counts
// as nothing here: the builder then names the fault where it is.
std::uint64_t SceneBuilder::CountObjects(const Json& j, int prefabDepth, std::size_t nest) {
    if (!j.is_object() || nest >= kMaxObjectDepth) return 0;
    // An instance's prefab count replaces this 1, because the prefab's root becomes the instance
    // itself; children listed beside it are added. A prefab of 3 objects placed with 2 plain
    // children counts as 3 + 2 = 5.
    std::uint64_t n = 1;
    if (const auto prefab = j.find("prefab"); prefab != j.end())
        n = prefab->is_string() ? CountPrefab(prefab->get<std::string>(), prefabDepth) : 0;
    if (const auto children = j.find("children"); children != j.end() && children->is_array())
        for (const Json& child : *children) n = AddCapped(n, CountObjects(child, prefabDepth, nest + 1));
    return n;
}

std::uint64_t SceneBuilder::CountPrefab(const std::string& file, int prefabDepth) {
    if (prefabDepth >= kMaxPrefabDepth) return 0;
    // Each file is counted once; one seen again while being counted contains itself.
    if (const auto known = prefabCounts.find(file); known != prefabCounts.end()) return known->second;
    // Entered before the file is read, so a file that reaches itself finds this 0 and the
    // recursion stops; the build then refuses the cycle. A file that cannot be loaded keeps the 0.
    prefabCounts[file] = 0;
    std::shared_ptr<const Json> doc;
    try {
        doc = Assets::LoadJson(file);
    } catch (const SceneError&) {
        return 0;
    }
    // At least 1, so many instances of a file whose contents count as nothing still add up towards
    // the limit.
    const std::uint64_t n = std::max<std::uint64_t>(1, CountObjects(*doc, prefabDepth + 1, 0));
    prefabCounts[file] = n;
    return n;
}

std::vector<std::shared_ptr<SceneObject>> SceneBuilder::BuildScene(const Json& document) {
    return Guarded([&] {
        CheckSceneDocument(document);
        // The roots are also kept in the member: ScopeAt searches that list during Finish, and it
        // keeps alive the components that pending points to.
        for (const Json& o : document["objects"]) sceneRoots.push_back(BuildObject(o, nullptr, 0));
        return sceneRoots;
    });
}

std::vector<std::shared_ptr<SceneObject>> SceneBuilder::BuildSceneRoot(const Json& document, std::size_t index) {
    return Guarded([&] {
        // Only index 0 checks the document and its object count, so a load has to begin there.
        // Roots are appended in call order: an index given twice builds a second copy, and one
        // past the end adds nothing.
        if (index == 0) CheckSceneDocument(document);
        const Json& objects = document["objects"];
        if (index < objects.size()) sceneRoots.push_back(BuildObject(objects[index], nullptr, 0));
        return sceneRoots;
    });
}

// Unlike scene roots, the result is not kept here. The caller must hold it until Finish returns,
// since pending and scopes refer into it by raw pointer.
std::shared_ptr<SceneObject> SceneBuilder::BuildPrefab(const Prefab& prefab) {
    return Guarded([&] {
        Json instance = {{"prefab", prefab.path}};
        CheckObjectCount(instance);
        return BuildInstance(instance, nullptr, 0);
    });
}

void SceneBuilder::ReadTransform(SceneObject& object, const Json& j) {
    field = "transform";
    if (!j.is_object()) Fail("expected {\"position\", \"rotation\", \"scale\"}");
    CheckKeys(j, {"position", "rotation", "scale"}, [&](const std::string& m) { Fail(m); });
    // Keys left out keep their present values. If a prefab sets scale 2 and its instance gives
    // only a position, the scale stays 2.
    try {
        Transform& t = object.GetTransform();
        if (j.contains("position")) {
            glm::vec3 v;
            FieldCodec<glm::vec3>::Read(j["position"], v, *this);
            t.SetLocalPosition(v);
        }
        if (j.contains("rotation")) {
            glm::vec3 v;
            FieldCodec<glm::vec3>::Read(j["rotation"], v, *this);
            t.SetLocalEulerAngles(v);
        }
        if (j.contains("scale")) {
            glm::vec3 v;
            FieldCodec<glm::vec3>::Read(j["scale"], v, *this);
            t.SetLocalScale(v);
        }
    } catch (const FieldError& e) {
        Fail(e.what());
    }
    field.clear();
}

// The default `replaceFrom` is cut down to pending.size(), so a plain read removes nothing. An
// override passes the size pending had before its prefab was built: with 5 then and 8 now, entries
// 7, 6 and 5 are looked at. Going backwards keeps the indices still to visit right after an erase.
void SceneBuilder::ReadFields(Component& component, const Json& fields, std::size_t replaceFrom) {
    const TypeInfo& type = component.GetType();
    if (!fields.is_object()) Fail("the fields of " + type.name + " must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        field = type.name + "." + it.key();
        const FieldInfo* f = type.FindField(it.key());
        if (!f) Fail("unknown field");
        if (f->mode != FieldMode::Designer) Fail(std::string(FieldModeName(f->mode)) + ", not set by files");
        // What the prefab gave this field is replaced, references and all.
        for (std::size_t i = pending.size(); i-- > std::min(replaceFrom, pending.size());)
            if (pending[i].component == &component && pending[i].field == f) pending.erase(pending.begin() + std::ptrdiff_t(i));
        try {
            // The first set shows whether the value holds references, since ReadReference raises
            // this flag. Such a field is set a second time from the same JSON by Finish, so its
            // setter must bear running twice.
            sawReference = false;
            f->set(component, it.value(), *this);
            // The scope and the place are saved now because reading, objectPath and field will
            // have moved on by the time Finish needs them.
            if (sawReference) pending.push_back({&component, f, it.value(), reading.back(), Where()});
        } catch (const FieldError& e) {
            Fail(e.what());
        } catch (const Json::exception& e) {
            Fail(std::string("a value of the wrong kind (") + e.what() + ")");
        }
    }
    field.clear();
}

std::shared_ptr<SceneObject> SceneBuilder::BuildObject(const Json& j, SceneObject* parent, int depth) {
    if (!j.is_object()) Fail("an object must be a JSON object, got " + Excerpt(j));
    if (nesting >= kMaxObjectDepth)
        Fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep in \"children\"");
    ++nesting;
    // Lowers the count on each way out, including the early return through BuildInstance and an
    // exception.
    struct Leave {
        std::size_t& n;
        ~Leave() { --n; }
    } leave{nesting};
    // An instance reached here uses two nesting levels, one for its own entry and one for the
    // prefab's root object.
    if (j.contains("prefab")) return BuildInstance(j, parent, depth);
    const bool named = j.contains("name") && j["name"].is_string() && !j["name"].get<std::string>().empty();
    const std::string name = named ? j["name"].get<std::string>() : std::string();
    // Pushed before the name is checked, so a nameless child of Rig is reported at
    // "Rig/(unnamed)".
    objectPath.push_back(named ? name : "(unnamed)");
    if (!named) Fail("every object needs a \"name\" (a text), got " + (j.contains("name") ? Excerpt(j["name"]) : "none"));
    CheckKeys(j, {"name", "active", "layer", "tag", "transform", "components", "children", "comment"},
              [&](const std::string& m) { Fail(m); });

    std::shared_ptr<SceneObject> object = std::make_shared<SceneObject>(name);
    if (parent) object->Reparent(parent, false);
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) Fail("\"active\" must be true or false");
        object->SetShown(j["active"].get<bool>());
    }
    if (j.contains("layer")) {
        if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
            Fail("\"layer\" must be a whole number from 0 to 31");
        object->SetLayer(j["layer"].get<int>());
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) Fail("\"tag\" must be a text");
        object->SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("transform")) ReadTransform(*object, j["transform"]);
    if (j.contains("components")) {
        if (!j["components"].is_array()) Fail("\"components\" must be an array");
        for (const Json& cj : j["components"]) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) Fail("a component needs a \"type\"");
            const std::string typeName = cj["type"].get<std::string>();
            // Until the type is known to be usable, errors carry its name as the field; ReadFields
            // later puts "Type.field" there.
            field = typeName;
            CheckKeys(cj, {"type", "enabled", "fields", "comment"}, [&](const std::string& m) { Fail(m); });
            const TypeInfo* type = Registry::Get().Find(typeName);
            if (!type) Fail("unknown component type");
            if (!type->isComponent || !type->factory) Fail("not a component type that can be created");
            Component* c = object->AddComponent(*type);
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean()) Fail("\"enabled\" must be true or false");
                c->SetEnabled(cj["enabled"].get<bool>());
            }
            field.clear();
            if (cj.contains("fields")) ReadFields(*c, cj["fields"]);
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) Fail("\"children\" must be an array");
        // The returned pointer can be dropped because the child has already been put under its
        // parent by Reparent.
        for (const Json& child : j["children"]) BuildObject(child, object.get(), depth);
    }
    objectPath.pop_back();
    return object;
}

std::shared_ptr<SceneObject> SceneBuilder::BuildInstance(const Json& j, SceneObject* parent, int depth) {
    if (!j["prefab"].is_string()) Fail("\"prefab\" must name a prefab file");
    CheckKeys(j, {"prefab", "name", "active", "transform", "overrides", "children", "comment"},
              [&](const std::string& m) { Fail(m); });
    if (depth >= kMaxPrefabDepth) Fail("prefabs nest too deeply (does a prefab contain itself?)");
    const std::string file = j["prefab"].get<std::string>();
    std::shared_ptr<const Json> doc;
    try {
        doc = Assets::LoadJson(file);
    } catch (const SceneError& e) {
        Fail(e.what());
    }

    // The prefab's own objects, references and errors are in its own file's terms.
    auto savedPath = std::move(objectPath);
    objectPath.clear();
    // An index and not a reference, because prefabs nested in this one push onto scopes and may
    // move its elements. Scopes are not popped: Finish still looks them up by index, and two
    // instances of one file have a scope each.
    const std::size_t scope = scopes.size();
    scopes.push_back({file, nullptr});
    reading.push_back(scope);
    // Entries from here on come from this prefab, so overrides search no further back than this.
    const std::size_t firstPending = pending.size();
    std::shared_ptr<SceneObject> root = BuildObject(*doc, nullptr, depth + 1);
    scopes[scope].root = root.get();
    // From here the file being read is again the one that holds the instance, so overrides and
    // added children report errors and resolve references in its terms.
    reading.pop_back();
    objectPath = std::move(savedPath);

    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) Fail("\"name\" must be a text");
        root->SetName(j["name"].get<std::string>());
    }
    // Pushed after any renaming, so messages show the instance's own name and not the prefab's.
    objectPath.push_back(root->GetName());
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) Fail("\"active\" must be true or false");
        root->SetShown(j["active"].get<bool>());
    }
    if (j.contains("transform")) ReadTransform(*root, j["transform"]);
    if (j.contains("overrides")) {
        if (!j["overrides"].is_object()) Fail("\"overrides\" must be an object");
        for (auto it = j["overrides"].begin(); it != j["overrides"].end(); ++it) {
            // The key names a component the way a reference inside the prefab would.
            const std::string key = it.key();
            field = "overrides." + key;
            // "Arm/Hand#Grip" is parsed as "@Arm/Hand#Grip", and "#Grip" as "@#Grip", a component
            // on the prefab's root. A key without a type is refused, since fields belong to a
            // component.
            const auto ref = Reference::Parse("@" + key);
            if (!ref || ref->typeName.empty()) Fail("an override key is \"Child/Path#Type\" or \"#Type\"");
            Component* c = nullptr;
            try {
                c = Resolve(*ref, ReferenceScope::Below(*root), nullptr).component;
            } catch (const FieldError& e) {
                Fail(std::string(e.what()) + " inside the prefab");
            }
            field.clear();
            ReadFields(*c, it.value(), firstPending);
        }
    }
    if (parent) root->Reparent(parent, false);
    if (j.contains("children")) {
        if (!j["children"].is_array()) Fail("\"children\" must be an array");
        // Added after the overrides, so override keys find only what the prefab itself holds. The
        // depth stays the same because these children belong to the holding file, not to a deeper
        // prefab.
        for (const Json& child : j["children"]) BuildObject(child, root.get(), depth);
    }
    objectPath.pop_back();
    return root;
}

ReferenceTarget SceneBuilder::ReadReference(const Reference& ref, const TypeInfo* wanted) {
    // Finish sets resolvingIn to the scope of the file the field was written in, so the same path
    // can mean different objects in two instances.
    if (resolvingIn) return Resolve(ref, ScopeAt(*resolvingIn), wanted);
    sawReference = true;  // resolved when Finish reads the field again
    return {};
}

ReferenceScope SceneBuilder::ScopeAt(std::size_t index) const {
    // A prefab's scope has its root by the time Finish runs, so its paths stay within that
    // instance; scope 0 goes on to the lists below.
    if (SceneObject* root = scopes[index].root) return ReferenceScope::Below(*root);
    ReferenceScope scope;
    scope.rootLists.push_back(&sceneRoots);
    // Besides the file's own objects, only those kept across loads: the scene loaded now is
    // about to go, and nothing of it may be held by the next one.
    if (World* world = World::TryCurrent()) scope.rootLists.push_back(&world->GetPersistentScene().GetRoots());
    return scope;
}

std::shared_ptr<Object> SceneBuilder::LoadAsset(const std::string& ref, const TypeInfo* expectedType) {
    try {
        return Assets::LoadDataAsset(ref, expectedType);
    } catch (const SceneError& e) {
        // Puts the place that uses the asset before the asset's own message. Being a SceneError,
        // it passes the FieldError handlers in ReadFields, so the place is not added twice.
        Fail(e.what());
    }
}

void SceneBuilder::Finish() {
    // Runs once the trees are complete, because a reference may name an object that comes later in
    // the file. The first path that fails stops the pass, with earlier fields already set.
    for (const PendingField& p : pending) {
        resolvingIn = p.scope;
        try {
            p.field->set(*p.component, p.value, *this);
        } catch (const FieldError& e) {
            // Back to collecting mode before leaving, or later reads would resolve against this
            // scope at once.
            resolvingIn.reset();
            throw SceneError(p.where + ": " + e.what());
        }
    }
    resolvingIn.reset();
    // Drops the raw component pointers, so a second Finish does nothing.
    pending.clear();
}

}  // namespace cw
