/*
 * Turns reference text into live objects and components, and prints them back as text. Parse
 * splits the text into path, type and index; Resolve has FindObject walk the path from a
 * ReferenceScope, then picks the component and throws FieldError on a miss. Printing goes the
 * other way: To climbs from the object to its root, ranking each name among its siblings. Both
 * directions must count alike, skipping destroyed siblings and reading root lists in the same
 * order, or a printed index would lead elsewhere.
 */
#include "engine/core/Reference.h"

#include "engine/core/LoadContext.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <charconv>

namespace cw {
namespace {

using ObjectList = std::vector<std::shared_ptr<SceneObject>>;

// "Name[3]" -> ("Name", 3); nothing when the text has no such index.
std::optional<std::pair<std::string_view, int>> SplitIndex(std::string_view text) {
    if (text.size() < 3 || text.back() != ']') return std::nullopt;
    const auto open = text.rfind('[');
    // An index needs a name before it, so "[3]" is taken as a plain name.
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    // Digits only, as the paths are printed: "[-0]", "[+1]" or "[01]" are no index.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    int index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Digits too large for an int, such as "[99999999999]", fail here and count as no index.
    if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) return std::nullopt;
    return std::pair{text.substr(0, open), index};
}

// Splits at each '/' and keeps empty pieces, so "A//B" gives "A", "" and "B" and the callers can
// refuse it. The pieces are views into `path`, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    while (true) {
        const auto slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return out;
}

// The objects of `lists`, taken as one list in order, that a segment names: those with exactly
// that name, or else, for "Name[i]", the i-th one named "Name".
std::vector<SceneObject*> Matching(const std::vector<const ObjectList*>& lists, std::string_view segment) {
    std::vector<SceneObject*> out;
    for (const ObjectList* list : lists)
        for (const auto& o : *list)
            if (!o->IsDestroyed() && o->GetName() == segment) out.push_back(o.get());
    // An exact name wins over an index: "Slot[1]" names an object called just that before it can
    // mean the second "Slot".
    if (!out.empty()) return out;
    if (const auto indexed = SplitIndex(segment)) {
        // The count runs on across the lists and moves only for live objects of that name. For
        // "Thug[2]" the first two matches raise it to 2 and the third is returned.
        int seen = 0;
        for (const ObjectList* list : lists)
            for (const auto& o : *list)
                if (!o->IsDestroyed() && o->GetName() == indexed->first && seen++ == indexed->second) {
                    out.push_back(o.get());
                    return out;
                }
    }
    return out;
}

// Depth first, in order: the first object along which the whole path leads.
SceneObject* Walk(const std::vector<const ObjectList*>& lists, const std::vector<std::string_view>& segments,
                  std::size_t at) {
    for (SceneObject* candidate : Matching(lists, segments[at])) {
        if (at + 1 == segments.size()) return candidate;
        // A dead end moves on to the next candidate: with two roots named "A" of which only the
        // second has a child "B", "A/B" still finds that child.
        if (SceneObject* found = Walk({&candidate->GetChildren()}, segments, at + 1)) return found;
    }
    return nullptr;
}

// The lists an object's segment is counted in: its parent's children, or for a root the roots of
// every loaded scene, the active one first (as a lookup from the loaded scenes reads them).
std::vector<const ObjectList*> SiblingListsOf(const SceneObject& object) {
    if (const SceneObject* parent = object.GetParent()) return {&parent->GetChildren()};
    const Scene* own = object.GetScene();
    // With no scene there is nothing to rank against, so SegmentOf prints the bare name.
    if (!own) return {};
    std::vector<const ObjectList*> lists;
    if (const World* world = World::TryCurrent())
        for (const Scene* s : world->GetScenesActiveFirst()) {
            lists.push_back(&s->GetRoots());
            // Stopping here keeps the object's own list last. SegmentOf relies on it, since its
            // break leaves only the inner loop and later lists would still be counted.
            if (s == own) return lists;
        }
    return {&own->GetRoots()};  // a scene this world does not hold: its own roots alone
}

// The object's own segment: its name, with its rank among same-named siblings when an earlier
// one shares it.
std::string SegmentOf(const SceneObject& object) {
    int earlier = 0;
    for (const ObjectList* siblings : SiblingListsOf(object))
        for (const auto& s : *siblings) {
            if (s.get() == &object) break;
            if (!s->IsDestroyed() && s->GetName() == object.GetName()) ++earlier;
        }
    // A third live sibling named "Thug" has two earlier ones and prints as "Thug[2]"; the first
    // prints as "Thug".
    return earlier == 0 ? object.GetName() : object.GetName() + "[" + std::to_string(earlier) + "]";
}

}  // namespace

ReferenceScope ReferenceScope::Below(SceneObject& root) {
    ReferenceScope scope;
    scope.root = &root;
    return scope;
}

ReferenceScope ReferenceScope::LoadedScenes(const World& world) {
    ReferenceScope scope;
    // The scope borrows pointers to the scenes' own root lists, so it must not outlive those
    // scenes.
    for (const Scene* s : world.GetScenesActiveFirst()) scope.rootLists.push_back(&s->GetRoots());
    return scope;
}

ReferenceScope ReferenceScope::LoadedScenes() {
    const World* world = World::TryCurrent();
    return world ? LoadedScenes(*world) : ReferenceScope{};
}

ReferenceScope ReferenceScope::RootsOf(const Scene& scene) {
    ReferenceScope scope;
    scope.rootLists.push_back(&scene.GetRoots());
    return scope;
}

SceneObject* FindObject(std::string_view path, const ReferenceScope& scope) {
    // This is null when the scope starts at root lists, as an empty path then names no object.
    if (path.empty()) return scope.root;
    if (path.find('#') != std::string_view::npos) return nullptr;
    const auto segments = Segments(path);
    for (std::string_view segment : segments)
        if (segment.empty()) return nullptr;
    // A scope with a root ignores its root lists.
    if (scope.root) return Walk({&scope.root->GetChildren()}, segments, 0);
    return Walk(scope.rootLists, segments, 0);
}

std::optional<Reference> Reference::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Reference> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (text.empty() || text[0] != '@') return fail("a reference starts with '@'");
    text.remove_prefix(1);
    Reference ref;
    const auto hash = text.find('#');
    // Without a '#', `hash` is npos and the path takes all the text. "@Hud#Label[1]" gives path
    // "Hud", type "Label" and index 1.
    const std::string_view path = text.substr(0, hash);
    if (!path.empty())
        for (std::string_view segment : Segments(path))
            if (segment.empty()) return fail("an object path has a name between each pair of '/'");
    ref.objectPath = std::string(path);
    if (hash != std::string_view::npos) {
        std::string_view type = text.substr(hash + 1);
        if (const auto indexed = SplitIndex(type)) {
            type = indexed->first;
            // Without brackets the index stays 0. "Label[01]" is refused below, because SplitIndex
            // rejects the leading zero and the brackets remain.
            ref.componentIndex = indexed->second;
        } else if (type.find_first_of("[]") != std::string_view::npos) {
            return fail("a component is \"#Type\" or \"#Type[n]\", n a whole number from 0");
        }
        if (type.empty()) return fail("a component type follows '#'");
        ref.typeName = std::string(type);
    }
    return ref;
}

Reference Reference::To(const SceneObject& object, const Component* component) {
    Reference ref;
    std::string path = SegmentOf(object);
    // Built from the leaf upwards, each parent's segment being put in front of the path so far.
    for (const SceneObject* p = object.GetParent(); p; p = p->GetParent()) path = SegmentOf(*p) + "/" + path;
    ref.objectPath = std::move(path);
    if (component) {
        const TypeInfo& type = component->GetType();
        ref.typeName = type.name;
        for (const auto& c : object.GetAllComponents()) {
            if (c.get() == component) break;
            // Derived types count here just as in FindComponent: an earlier live component of a
            // derived type takes place 0, and this one becomes number 1. The two tests must stay
            // the same.
            if (!c->IsDestroyed() && c->GetType().IsA(type)) ++ref.componentIndex;
        }
    }
    return ref;
}

Reference Reference::To(const Component& component) { return To(component.GetSceneObject(), &component); }

std::string Reference::ToString() const {
    std::string text = "@" + objectPath;
    if (!typeName.empty()) {
        text += "#" + typeName;
        if (componentIndex > 0) text += "[" + std::to_string(componentIndex) + "]";
    }
    return text;
}

// The index drops only when a component is live and of the type, because the tests before it
// short-circuit. Index 1 therefore passes over the first match and returns the second.
Component* FindComponent(const SceneObject& object, const TypeInfo& type, int index) {
    for (const auto& c : object.GetAllComponents())
        if (!c->IsDestroyed() && c->GetType().IsA(type) && index-- == 0) return c.get();
    return nullptr;
}

ReferenceTarget Resolve(const Reference& ref, const ReferenceScope& scope, const TypeInfo* wanted) {
    const std::string text = "\"" + ref.ToString() + "\"";
    ReferenceTarget target;
    if (ref.NamesScopeRoot()) {
        // Scopes made from root lists have no root, so "@" and "@#Type" throw there.
        if (!scope.root) throw FieldError(text + ": \"@\" alone names a prefab's own root, and there is none here");
        target.object = scope.root;
    } else {
        target.object = FindObject(ref.objectPath, scope);
        if (!target.object) throw FieldError("reference " + text + " leads to no object");
    }
    if (!ref.typeName.empty()) {
        const TypeInfo* named = Registry::Get().Find(ref.typeName);
        if (!named || !named->isComponent) throw FieldError(text + ": no component type named '" + ref.typeName + "'");
        target.component = FindComponent(*target.object, *named, ref.componentIndex);
        // Indexes count from 0 but the message counts from 1: a missing "#Label[1]" is reported as
        // number 2, and index 0 gets no number.
        if (!target.component)
            throw FieldError(text + ": the object has no " + ref.typeName +
                             (ref.componentIndex > 0 ? " number " + std::to_string(ref.componentIndex + 1) : ""));
        // The index was counted among components of the named type; `wanted` only checks the one
        // found and never moves on to another.
        if (wanted && !target.component->GetType().IsA(*wanted))
            throw FieldError(text + " is a " + target.component->GetTypeName() + ", not a " + wanted->name);
    } else if (wanted) {
        target.component = FindComponent(*target.object, *wanted);
        if (!target.component) throw FieldError(text + " has no " + wanted->name);
    }
    return target;
}

}  // namespace cw

namespace cw {

// The scope is built afresh for each call, so it follows the scenes loaded at that moment. With no
// current world it is empty and every reference throws FieldError.
ReferenceTarget LiveFieldContext::ReadReference(const Reference& ref, const TypeInfo* wanted) {
    return Resolve(ref, ReferenceScope::LoadedScenes(), wanted);
}

std::shared_ptr<Object> LiveFieldContext::LoadAsset(const std::string& ref, const TypeInfo*) {
    throw FieldError("\"asset:" + ref + "\": assets are set by scene files, not at run time");
}

}  // namespace cw
