// A designer-bound event (a button's click, a toggle's change): a list of bindings, each naming a
// target object, a component type, a handler and its argument, plus listeners added from code.
// A binding either passes its own fixed argument or, when "dynamic", the value the event carries.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cw {

class SceneObject;

struct EventBinding {
    Ref<SceneObject> target;
    std::string type;     // registered component type, or "SceneObject" for SetShown
    std::string handler;
    Json arg;             // the fixed argument as written (null for none)
    bool dynamic = false; // pass the event's own value instead
    HandlerArg resolvedArg;
};

class Event {
public:
    Event() = default;
    // A copy is a new event: it is not running because the original is.
    Event(const Event& other) : bindings(other.bindings), valueKind(other.valueKind), listeners(other.listeners) {}
    Event& operator=(const Event& other) {
        bindings = other.bindings;
        valueKind = other.valueKind;
        listeners = other.listeners;
        return *this;
    }

    // Runs every binding, then every listener. `value` is the event's own value (toggle state,
    // slider value, typed text) for dynamic bindings. An event raised again while it runs (a button
    // whose binding presses itself, or a ring of such bindings) is stopped there with a logged
    // error naming the binding that raised it again.
    void Raise(const std::optional<HandlerArg>& value = std::nullopt) const;
    void AddListener(std::function<void(const HandlerArg&)> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

    std::vector<EventBinding> bindings;
    // What kind of value this event carries (for dynamic bindings); set by the widget.
    ArgKind valueKind = ArgKind::None;

private:
    std::vector<std::function<void(const HandlerArg&)>> listeners;
    // While raising: what the running binding calls. Shared so that a handler destroying the
    // widget that owns this event leaves the running call something to clear.
    struct Running {
        bool active = false;
        std::string binding;
    };
    mutable std::shared_ptr<Running> running;
};

// Turns a JSON argument into a handler argument for one of `overloads`, the way the designer's
// bindings and the scenario runner give them: integers fit int or float handlers, "@Path" an
// object or component. Object references resolve through `ctx` (possibly later).
// Returns the chosen overload, or nullptr with `error` saying why.
const HandlerInfo* MatchHandlerArgument(const Json& arg, const std::vector<const HandlerInfo*>& overloads,
                                        LoadContext& ctx, HandlerArg& out, std::string& error);

template <>
struct FieldCodec<Event> {
    static constexpr const char* kind = "event";
    static Json Write(const Event& e);
    static void Read(const Json& j, Event& e, LoadContext& ctx);
};

}  // namespace cw
