// The success actions of a rewarded video: what the screens want run when the player has earned
// the reward, in the order they were appended. Each action belongs to a screen (a component or an
// object) and is named by it and a handler name, so a screen can take back its own entry; an
// action whose screen has gone (destroyed, or its scene unloaded) is dropped and never runs.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"

namespace cw {

class Component;

class RewardedSuccessList {
public:
    struct Entry {
        Ref<Object> owner;
        std::string handler;
        std::function<void()> action;
    };

    // Appends `action`, run only while `owner` is there. An action appended twice runs twice.
    void Add(Object& owner, std::string handler, std::function<void()> action);
    // Appends the owner's registered handler of that name (one taking no argument). False, with an
    // error in the log, when its type has no such handler.
    bool Add(Component& owner, std::string handler);
    // Takes back the last entry of this owner and handler; false when there is none.
    bool Remove(const Object& owner, std::string_view handler);
    bool Contains(const Object& owner, std::string_view handler) const;
    // The entries whose owner is still there, oldest first.
    std::vector<Entry> Entries() const;
    std::size_t Count() const;
    bool IsEmpty() const { return Count() == 0; }
    void Clear() { entries.clear(); }

    // Runs each entry once, in the order appended, skipping those whose owner has gone meanwhile
    // (an earlier action may close a screen), then empties the list. What the actions remove or
    // append while they run does not change who runs now. Returns how many ran.
    std::size_t RunAll();

    // Whether an owner counts as gone: destroyed, or its object (or a parent) being destroyed.
    static bool IsGone(const Object* owner);

private:
    void DropGone() const;

    // Mutable: entries of owners that have gone are dropped by every look at the list.
    mutable std::vector<Entry> entries;
};

// Read back by the scenario runner as [{"owner": "@Path#Type", "handler": "Name"}, ...]; set only
// by the screens, never from data.
template <>
struct FieldCodec<RewardedSuccessList> {
    static constexpr const char* kind = "actions";
    static Json Write(const RewardedSuccessList& list);
    static void Read(const Json& j, RewardedSuccessList& list, LoadContext& ctx);
};

}  // namespace cw
