/*
 * Runs an event's bindings and listeners, and turns the bindings to and from JSON. Read checks
 * each entry against the registry and converts a fixed argument once, through
 * MatchHandlerArgument, into resolvedArg. Raise later passes that argument, or the event's own
 * value for a dynamic binding, and finds the component's overload by the argument's kind. Write
 * puts out the argument as the file gave it, not the converted one. The event's valueKind has to
 * be set before Read, which tests dynamic bindings against it.
 */
#include "engine/core/Event.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cw {

namespace {
std::string BindingName(const SceneObject& target, const EventBinding& b) {
    return "'" + target.GetPath() + "' " + b.type + "." + b.handler;
}
}  // namespace

void Event::Raise(const std::optional<HandlerArg>& value) const {
    if (!running) running = std::make_shared<Running>();
    const std::shared_ptr<Running> state = running;  // outlives this event if a handler destroys it
    // The return comes before Clear exists, so a refused inner raise leaves the outer call's flag
    // and binding name alone.
    if (state->active) {
        Log::Error("Event binding: a cycle of bindings: the event that calls " + state->binding +
                   " was raised again before it ended; stopped there");
        return;
    }
    state->active = true;
    // The destructor resets the state on every way out, an exception from a handler included;
    // otherwise the event would count as running for good and refuse later raises. It works on the
    // shared state, not on this, which may be gone by then.
    struct Clear {
        Running& r;
        ~Clear() {
            r.active = false;
            r.binding.clear();
        }
    } clear{*state};
    // Copy: a handler may rebind or destroy the widget that owns this event.
    const auto snapshotBindings = bindings;
    const auto snapshotListeners = listeners;
    for (const EventBinding& b : snapshotBindings) {
        SceneObject* target = b.target.Get();
        if (!target) continue;
        state->binding = BindingName(*target, b);
        // A dynamic binding raised without a value falls back to resolvedArg, which Read leaves at
        // its default for component handlers.
        const HandlerArg arg = b.dynamic && value ? *value : b.resolvedArg;
        if (b.type == "SceneObject") {
            if (b.handler == "SetShown") target->SetShown(arg.b);
            continue;
        }
        const TypeInfo* type = Registry::Get().Find(b.type);
        Component* c = type ? FindComponent(*target, *type) : nullptr;
        if (!c) {
            Log::Warning("Event binding: '" + target->GetPath() + "' has no " + b.type + " for " + b.handler);
            continue;
        }
        // A fixed argument carries the kind that MatchHandlerArgument stored, a dynamic one the
        // kind of the raised value. Where no overload takes that kind, the binding is skipped
        // without a log line.
        if (const HandlerInfo* h = c->GetType().FindHandler(b.handler, arg.kind)) h->call(*c, arg);
    }
    const HandlerArg payload = value.value_or(HandlerArg{});
    state->binding = "a listener added by code";
    for (const auto& l : snapshotListeners) l(payload);
}

// The JSON kind of arg decides which overload is looked for. out is cleared first and gets its
// kind only on success, so it means nothing after a nullptr. With Int and Float overloads, 3 goes
// to Int and 2.5 to Float; with Float alone, 3 is passed as 3.0.
const HandlerInfo* MatchHandlerArgument(const Json& arg, const std::vector<const HandlerInfo*>& overloads,
                                        LoadContext& ctx, HandlerArg& out, std::string& error) {
    auto find = [&](ArgKind k) -> const HandlerInfo* {
        for (auto* h : overloads)
            if (h->arg == k) return h;
        return nullptr;
    };
    out = {};
    if (overloads.empty()) {
        error = "no such handler";
        return nullptr;
    }
    const HandlerInfo* h = nullptr;
    if (arg.is_null()) {
        h = find(ArgKind::None);
    } else if (arg.is_boolean()) {
        if ((h = find(ArgKind::Bool))) out.b = arg.get<bool>();
    } else if (arg.is_number()) {
        // Handlers take an int or a float: a value outside their range is refused, never wrapped.
        const bool whole = arg.is_number_integer();
        // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would become -1 and pass for an int.
        const bool fitsInt = whole && (arg.is_number_unsigned() ? arg.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                                                                : arg.get<std::int64_t>() >= INT_MIN &&
                                                                      arg.get<std::int64_t>() <= INT_MAX);
        const bool fitsFloat = std::abs(arg.get<double>()) <= double(std::numeric_limits<float>::max());
        if (whole && find(ArgKind::Int)) {
            // An integer too large for int does not move on to a Float overload: 3000000000 is
            // refused if an Int overload exists, yet taken if only Float does.
            if (!fitsInt) {
                error = "handler '" + overloads.front()->name + "' takes an integer from " + std::to_string(INT_MIN) +
                        " to " + std::to_string(INT_MAX) + ", not " + Excerpt(arg);
                return nullptr;
            }
            h = find(ArgKind::Int);
            out.i = arg.get<long long>();
        } else if (find(ArgKind::Float)) {
            if (!fitsFloat) {
                error = "handler '" + overloads.front()->name + "' takes a number within the 32-bit float range, not " +
                        Excerpt(arg);
                return nullptr;
            }
            h = find(ArgKind::Float);
            out.f = arg.get<double>();
        }
    } else if (arg.is_string()) {
        const std::string s = arg.get<std::string>();
        // Text starting with "@" is a reference only if some overload takes an object or
        // component, with Object preferred; otherwise it goes to a Text overload unchanged.
        if (!s.empty() && s[0] == '@' && (find(ArgKind::Object) || find(ArgKind::Component))) {
            if ((h = find(ArgKind::Object))) {
                out.object = ReadReferenceValue(arg, nullptr, ctx).object;
            } else {
                h = find(ArgKind::Component);
                const TypeInfo* want = h->argComponentType ? h->argComponentType() : nullptr;
                out.component = ReadReferenceValue(arg, want, ctx).component;
            }
        } else if ((h = find(ArgKind::Text))) {
            out.s = s;
        }
    }
    // Also reached by a number that no overload suits, such as 2.5 when only Int is offered.
    if (!h) {
        std::string kinds;
        for (auto* o : overloads) kinds += std::string(kinds.empty() ? "" : " or ") + ArgKindName(o->arg);
        error = "handler '" + overloads.front()->name + "' takes " + kinds + ", not " + (arg.is_null() ? "nothing" : Excerpt(arg));
        return nullptr;
    }
    // Raise looks the overload up again by this kind, so it has to match the one chosen here.
    out.kind = h->arg;
    return h;
}

// arg is left out when it is null or the binding is dynamic; Read takes a missing arg as null.
Json FieldCodec<Event>::Write(const Event& e) {
    Json a = Json::array();
    for (const auto& b : e.bindings) {
        Json j;
        j["target"] = FieldCodec<Ref<SceneObject>>::Write(b.target);
        j["type"] = b.type;
        j["handler"] = b.handler;
        if (b.dynamic) j["dynamic"] = true;
        else if (!b.arg.is_null()) j["arg"] = b.arg;
        a.push_back(std::move(j));
    }
    return a;
}

// The old bindings are dropped before the entries are checked, so a FieldError part-way leaves the
// event partly filled.
void FieldCodec<Event>::Read(const Json& j, Event& e, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array of bindings {target, type, handler, arg}, got " + Excerpt(j));
    e.bindings.clear();
    e.bindings.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        EventBinding& out = e.bindings[i];
        const std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object() || !b.contains("target") || !b.contains("type") || !b.contains("handler"))
            throw FieldError(where + "needs \"target\", \"type\" and \"handler\"");
        if (!b["type"].is_string() || !b["handler"].is_string())
            throw FieldError(where + "\"type\" and \"handler\" must be texts");
        if (b.contains("dynamic") && !b["dynamic"].is_boolean())
            throw FieldError(where + "\"dynamic\" must be true or false, got " + Excerpt(b["dynamic"]));
        out.type = b["type"].get<std::string>();
        out.handler = b["handler"].get<std::string>();
        if (b.contains("arg") && b["arg"].is_structured())
            throw FieldError(where + "\"arg\" is a number, a boolean, a text or null, not " + Excerpt(b["arg"]));
        out.arg = b.contains("arg") ? b["arg"] : Json();
        out.dynamic = b.contains("dynamic") && b["dynamic"].get<bool>();
        const bool setActive = out.type == "SceneObject";
        // SceneObject stays without a TypeInfo, so its target is read as a plain object with no
        // component type wanted.
        const TypeInfo* type = setActive ? nullptr : Registry::Get().Find(out.type);
        if (!setActive && (!type || !type->isComponent))
            throw FieldError(where + "no component type named '" + out.type + "'");
        // The target must carry the type (or one derived from it) the handler is called on; the
        // loader checks that once the whole file is read.
        try {
            out.target.Reset(ReadReferenceValue(b["target"], type, ctx).object);
        } catch (const FieldError& e) {
            throw FieldError(where + "\"target\": " + e.what());
        }
        if (setActive) {
            if (out.handler != "SetShown") throw FieldError(where + "SceneObject offers only the handler SetShown");
            if (!out.dynamic && !out.arg.is_boolean()) throw FieldError(where + "SetShown takes true or false");
            out.resolvedArg.kind = ArgKind::Bool;
            // A dynamic SetShown may come without arg; the stored value is then false.
            out.resolvedArg.b = out.arg.is_boolean() && out.arg.get<bool>();
            continue;
        }
        auto overloads = type->FindHandlers(out.handler);
        if (overloads.empty()) throw FieldError(where + "'" + out.type + "' has no handler '" + out.handler + "'");
        if (out.dynamic) {
            bool any = false;
            // An event whose valueKind is None accepts whichever overload exists; otherwise one
            // must take exactly that kind, so a Bool event cannot drive a handler with only an Int
            // overload.
            for (auto* h : overloads) any = any || h->arg == e.valueKind || e.valueKind == ArgKind::None;
            if (!any) throw FieldError(where + "handler '" + out.handler + "' cannot take the event's value");
            continue;
        }
        std::string error;
        try {
            // Thrown inside the try on purpose: a mismatch and a failed reference both get the
            // "binding 2: " style prefix below.
            if (!MatchHandlerArgument(out.arg, overloads, ctx, out.resolvedArg, error)) throw FieldError(error);
        } catch (const FieldError& e) {
            throw FieldError(where + e.what());
        }
    }
}

}  // namespace cw
