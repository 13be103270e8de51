/*
 * Writes the path of an object and finds the object again from such a path. Both directions number
 * same-named siblings over lists of live objects in the same order, with roots gathered across all
 * scenes, so an index written by one means the same to the other. Changing the order or the
 * destroyed check on one side alone would make paths lead to the wrong object.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <charconv>
#include <vector>

namespace cw {
namespace {

// Live roots of every scene, the active scene's first: the order World::Find searches in.
std::vector<SceneObject*> Roots(const World& world) {
    // The pointers are borrowed from the scenes, so the list is for immediate use only.
    std::vector<SceneObject*> out;
    std::vector<Scene*> scenes;
    if (Scene* active = world.GetActiveScene()) scenes.push_back(active);
    for (Scene* s : world.GetScenes())
        if (s != world.GetActiveScene()) scenes.push_back(s);
    for (Scene* s : scenes)
        for (const auto& r : s->GetRoots())
            if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

std::vector<SceneObject*> Siblings(const SceneObject& object) {
    // Without a parent the object is a root, and its siblings are the roots of every scene, not
    // just of its own.
    if (const SceneObject* parent = object.GetParent()) {
        std::vector<SceneObject*> out;
        for (const auto& c : parent->GetChildren())
            if (!c->IsDestroyed()) out.push_back(c.get());
        return out;
    }
    if (World* world = World::TryCurrent()) return Roots(*world);
    return {};
}

// "Name[3]" -> ("Name", 3); a step without a trailing index gives no index.
bool SplitIndex(std::string_view step, std::string_view& name, std::size_t& index) {
    if (step.size() < 3 || step.back() != ']') return false;
    const auto open = step.rfind('[');
    // Needs at least one character between the brackets, so "Thug[]" is a plain name.
    if (open == std::string_view::npos || open + 2 > step.size() - 1) return false;
    const std::string_view digits = step.substr(open + 1, step.size() - open - 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    name = step.substr(0, open);
    return true;
}

bool LooksIndexed(std::string_view name) {
    std::string_view base;
    std::size_t index = 0;
    return SplitIndex(name, base, index);
}

std::string Step(const SceneObject& object) {
    // Counts the live siblings sharing the name, and those that come before this object. For the
    // second "Thug" in Thug, Bat, Thug, `same` is 2 and `before` is 1, giving "Thug[1]"; the first
    // gives "Thug[0]" and the bat stays "Bat".
    std::size_t before = 0, same = 0;
    bool seen = false;
    for (const SceneObject* s : Siblings(object)) {
        if (s->GetName() != object.GetName()) continue;
        ++same;
        if (s == &object) seen = true;
        else if (!seen) ++before;
    }
    if (same <= 1 && !LooksIndexed(object.GetName())) return object.GetName();
    return object.GetName() + "[" + std::to_string(before) + "]";
}

SceneObject* Pick(const std::vector<SceneObject*>& candidates, std::string_view name, std::size_t index) {
    // The index goes down only on a name match, so other names in between do not count: index 2
    // passes over two matches and returns the third.
    for (SceneObject* c : candidates)
        if (c->GetName() == name && index-- == 0) return c;
    return nullptr;
}

}  // namespace

std::string ObjectPath::Of(const SceneObject& object) {
    // Built from the object upwards, each ancestor going in front with an index of its own where
    // it needs one.
    std::string path = Step(object);
    for (const SceneObject* p = object.GetParent(); p; p = p->GetParent()) path = Step(*p) + "/" + path;
    return path;
}

SceneObject* ObjectPath::Find(const World& world, std::string_view path) {
    std::vector<std::string_view> steps;
    bool indexed = false;
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        steps.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        indexed = indexed || LooksIndexed(steps.back());
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // One indexed step is enough to have the whole path resolved here: "Root/Thug[2]" takes the
    // first live root named "Root", then its third live child named "Thug".
    if (!indexed) return world.Find(path);
    std::vector<SceneObject*> candidates = Roots(world);
    SceneObject* current = nullptr;
    for (std::string_view step : steps) {
        std::string_view name = step;
        std::size_t index = 0;
        SplitIndex(step, name, index);
        current = Pick(candidates, name, index);
        // An object whose own name merely looks indexed, named the old way.
        if (!current) return world.Find(path);
        candidates.clear();
        for (const auto& c : current->GetChildren())
            if (!c->IsDestroyed()) candidates.push_back(c.get());
    }
    return current;
}

}  // namespace cw
