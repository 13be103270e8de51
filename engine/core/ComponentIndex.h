// The world's live components by registered type, so that finding them costs what is found and
// never the size of the scene. "Live" is what a lookup by type has always meant: every component
// of an object active in the scene, enabled or not, until it is destroyed.
//
// A component is listed under its own type and under each registered base of it, so a query for a
// base (Collider, AS_BulletHiter) reads one list. Lists are kept in scene order (the active scene
// first, then the others in load order, each tree depth first, an object's components in their
// order): additions go to the end and mark the list for sorting, removals keep the order, and a
// change that reorders objects already listed (a reparent, a root kept across loads, another
// active scene) marks every list. A list is sorted again the next time it is read.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace cw {

class Component;
class Scene;
class World;
struct TypeInfo;

class ComponentIndex {
public:
    void Add(Component& component);
    void Remove(Component& component);
    // Objects already listed may have changed places: every list is sorted again when read.
    void OnOrderChanged() { ++orderEpoch; }

    // The live components of `type` and of every registered type derived from it, in the scene
    // order of `world`.
    const std::vector<Component*>& Live(const TypeInfo& type, const World& world);

private:
    struct List {
        std::vector<Component*> items;
        bool sorted = true;
        std::uint64_t sortedAt = 0;
    };
    // The lists a component of `type` belongs to: its own type's, then each base's.
    const std::vector<List*>& ListsFor(const TypeInfo& type);
    static void Sort(List& list, const std::vector<Scene*>& scenesInOrder);

    std::unordered_map<const TypeInfo*, List> lists;
    std::unordered_map<const TypeInfo*, std::vector<List*>> chains;
    std::uint64_t orderEpoch = 0;
};

}  // namespace cw
