/*
 * Keeps one list of live components per registered type and puts it in scene order only when it is
 * read. Add and Remove reach a component's own list and those of its bases through a cached chain.
 * Live compares the list's sorted flag and epoch with the index's, and sorts by each component's
 * place in the scene tree if either is stale.
 */
#include "engine/core/ComponentIndex.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace cw {
namespace {

template <class T>
std::uint32_t PositionIn(const std::vector<std::shared_ptr<T>>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return std::uint32_t(i);
    // An item not found gets the list's size, which places it after every real sibling.
    return std::uint32_t(list.size());
}

// Where a walk meets a component: the places of its object's ancestors among their siblings, from
// the scene down, then the component's place among its object's components. A path that is a
// prefix of another comes first (a parent before its children).
struct WalkPlace {
    std::vector<std::uint32_t> objectPath;
    std::uint32_t componentPlace = 0;
    Component* component = nullptr;

    bool operator<(const WalkPlace& other) const {
        // Vectors compare element by element, so {0,2} comes before {0,2,1}, and that before
        // {0,3}.
        if (objectPath != other.objectPath) return objectPath < other.objectPath;
        return componentPlace < other.componentPlace;
    }
};

WalkPlace PlaceOf(Component& component, const std::vector<Scene*>& scenesInOrder) {
    WalkPlace place;
    place.component = &component;
    const SceneObject* object = &component.GetSceneObject();
    const auto& components = object->GetAllComponents();
    place.componentPlace = std::uint32_t(
        std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; }) -
        components.begin());
    // Places are gathered from the object up to its root, then reversed. The third child of the
    // second root in the first scene pushes 2, 1, 0 and ends as {0,1,2}.
    for (; object->GetParent(); object = object->GetParent())
        place.objectPath.push_back(PositionIn(object->GetParent()->GetChildren(), object));
    const Scene* scene = object->GetScene();
    place.objectPath.push_back(scene ? PositionIn(scene->GetRoots(), object) : 0u);
    const auto rank = std::find(scenesInOrder.begin(), scenesInOrder.end(), scene) - scenesInOrder.begin();
    place.objectPath.push_back(std::uint32_t(rank));
    std::reverse(place.objectPath.begin(), place.objectPath.end());
    return place;
}

}  // namespace

const std::vector<ComponentIndex::List*>& ComponentIndex::ListsFor(const TypeInfo& type) {
    auto found = chains.find(&type);
    if (found != chains.end()) return found->second;
    std::vector<List*> chain;
    // Pointers into the map stay valid as it grows, because unordered_map never moves its elements
    // on a rehash.
    for (const TypeInfo* t = &type; t; t = t->GetBase()) chain.push_back(&lists[t]);
    return chains.emplace(&type, std::move(chain)).first->second;
}

void ComponentIndex::Add(Component& component) {
    for (List* list : ListsFor(component.GetType())) {
        list->items.push_back(&component);
        // A lone item is already in order, so the first one added leaves the flag alone.
        if (list->items.size() > 1) list->sorted = false;
    }
}

void ComponentIndex::Remove(Component& component) {
    // Order-keeping: a list read every frame stays sorted through the frame's removals.
    for (List* list : ListsFor(component.GetType())) {
        auto& items = list->items;
        if (auto at = std::find(items.begin(), items.end(), &component); at != items.end()) items.erase(at);
    }
}

const std::vector<Component*>& ComponentIndex::Live(const TypeInfo& type, const World& world) {
    List& list = lists[&type];
    if (!list.sorted || list.sortedAt != orderEpoch) {
        // Lists of fewer than two items skip the sort but are still marked current.
        if (list.items.size() > 1) Sort(list, world.GetScenesActiveFirst());
        list.sorted = true;
        list.sortedAt = orderEpoch;
    }
    // This is the index's own list, not a copy: an Add or Remove during a caller's loop can
    // invalidate its iterators.
    return list.items;
}

void ComponentIndex::Sort(List& list, const std::vector<Scene*>& scenesInOrder) {
    std::vector<WalkPlace> places;
    places.reserve(list.items.size());
    for (Component* c : list.items) places.push_back(PlaceOf(*c, scenesInOrder));
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < places.size(); ++i) list.items[i] = places[i].component;
}

}  // namespace cw
