/*
 * Holds the success actions in one vector and drops entries whose owner has gone whenever the list
 * is added to, searched, counted, copied or run. Screens append and take back entries by owner and
 * handler name; RunAll then works from a copy and empties the original. The codec at the end
 * writes the entries as JSON and refuses to read any in.
 */
#include "game/ads/RewardedSuccessList.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Log.h"

namespace cw {

bool RewardedSuccessList::IsGone(const Object* owner) {
    if (!owner || owner->IsDestroyed() || owner->IsDestroyPending()) return true;
    // A component is judged by the scene object it sits on. An owner of neither kind leaves object
    // null, so the parent walk is skipped and it counts as present.
    const SceneObject* object = dynamic_cast<const SceneObject*>(owner);
    if (!object) {
        const auto* component = dynamic_cast<const Component*>(owner);
        object = component ? &component->GetSceneObject() : nullptr;
    }
    for (; object; object = object->GetParent())
        if (object->IsDestroyed() || object->IsDestroyPending()) return true;
    return false;
}

void RewardedSuccessList::DropGone() const {
    std::erase_if(entries, [](const Entry& e) { return IsGone(e.owner.Get()); });
}

void RewardedSuccessList::Add(Object& owner, std::string handler, std::function<void()> action) {
    DropGone();
    // An empty action is refused here because calling an empty std::function in RunAll would
    // throw.
    if (IsGone(&owner) || !action) return;
    entries.push_back({Ref<Object>(&owner), std::move(handler), std::move(action)});
}

bool RewardedSuccessList::Add(Component& owner, std::string handler) {
    const HandlerInfo* h = owner.GetType().FindHandler(handler, ArgKind::None);
    if (!h) {
        Log::Error("rewarded video: '" + owner.GetTypeName() + "' has no handler '" + handler +
                   "' taking no argument to run as a success action");
        return false;
    }
    Ref<Component> target(&owner);
    // Captures a Ref and a copy of the call, so the owner is looked up again when the action runs.
    Add(owner, std::move(handler), [target, call = h->call] {
        if (Component* c = target.Get()) call(*c, HandlerArg{});
    });
    return true;
}

bool RewardedSuccessList::Remove(const Object& owner, std::string_view handler) {
    DropGone();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->owner.Get() == &owner && it->handler == handler) {
            // A reverse iterator's base() is one past its element: for a match at index 1,
            // it.base() is index 2 and std::next(it).base() is index 1.
            entries.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

bool RewardedSuccessList::Contains(const Object& owner, std::string_view handler) const {
    DropGone();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.owner.Get() == &owner && e.handler == handler; });
}

std::vector<RewardedSuccessList::Entry> RewardedSuccessList::Entries() const {
    DropGone();
    return entries;
}

std::size_t RewardedSuccessList::Count() const {
    DropGone();
    return entries.size();
}

std::size_t RewardedSuccessList::RunAll() {
    DropGone();
    // A handler may call Remove or Add while running, which would invalidate iterators into
    // entries, so the loop walks this copy.
    const std::vector<Entry> running = entries;
    // Emptied even when an action throws, as after a normal run.
    struct ClearAfter {
        std::vector<Entry>& list;
        ~ClearAfter() { list.clear(); }
    } clearAfter{entries};
    std::size_t ran = 0;
    for (const Entry& e : running) {
        if (IsGone(e.owner.Get())) continue;
        e.action();
        ++ran;
    }
    return ran;
}

// ---- field codec ---------------------------------------------------------------------------

Json FieldCodec<RewardedSuccessList>::Write(const RewardedSuccessList& list) {
    Json out = Json::array();
    // Entries() has already dropped null owners, so each owner here is set.
    for (const auto& e : list.Entries()) {
        const Object* owner = e.owner.Get();
        const auto* object = dynamic_cast<const SceneObject*>(owner);
        const auto* component = dynamic_cast<const Component*>(owner);
        out.push_back({{"owner", ReferencePath(object, component)}, {"handler", e.handler}});
    }
    return out;
}

void FieldCodec<RewardedSuccessList>::Read(const Json&, RewardedSuccessList&, LoadContext&) {
    throw FieldError("the success actions are appended by the screens at run time, not set from data");
}

}  // namespace cw
