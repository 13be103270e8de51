// The registry of component and data-asset types: each type's name, factory, designer fields,
// class-wide fields and public handlers, under the names the game uses. Scene files, UI
// bindings, delayed calls by name and the scenario runner all go through it.
//
// A type registers itself next to its class, once:
//
//     // Designer fields: letterPause (0.2), textt, audioSource, typingSound.
//     void TextTyper::Register(TypeBuilder<TextTyper>& t) {
//         t.Field("letterPause", &TextTyper::letterPause, FieldMode::Designer);
//         t.Handler("StartTexting", &TextTyper::StartTexting);
//     }
//     CW_REGISTER_TYPE(TextTyper)
//
// Every field states who sets it. State a component keeps while it runs (counters, flags, what
// it finds for itself) is registered too, so tools can read it, but marked so no file sets it:
// `t.Field("timeCheck", &GameStateManager::timeCheck, FieldMode::RunTime)`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/WorldSlot.h"

#include <cstdint>
#include <functional>
#include <map>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace cw {

class SceneObject;

// The argument a handler takes, as the designer or the runner gives it.
enum class ArgKind { None, Int, Float, Bool, Text, Object, Component };
const char* ArgKindName(ArgKind kind);

struct HandlerArg {
    ArgKind kind = ArgKind::None;
    long long i = 0;
    double f = 0.0;
    bool b = false;
    std::string s;
    SceneObject* object = nullptr;
    Component* component = nullptr;
};

// Who sets a registered field. Files (scenes, prefabs, data assets) set designer fields only;
// the runner reads every field and writes designer and run-time ones.
enum class FieldMode {
    Designer,  // the scene designer's settings and references
    RunTime,   // state the component keeps while it runs
    ReadOnly,  // state that only the component itself changes
};
const char* FieldModeName(FieldMode mode);

struct FieldInfo {
    std::string name;
    std::string kind;
    FieldMode mode = FieldMode::Designer;
    Json defaultValue;
    std::string entryKind;               // a list's entries' kind ("" for other kinds)
    std::vector<std::string> enumNames;  // the names an enumeration (or a list of one) takes
    std::function<Json(const Object&)> get;
    std::function<void(Object&, const Json&, LoadContext&)> set;
};

struct StaticFieldInfo {
    std::string name;
    std::string kind;
    FieldMode mode = FieldMode::Designer;
    std::string entryKind;
    std::vector<std::string> enumNames;
    std::function<Json()> get;
    std::function<void(const Json&, LoadContext&)> set;
};

struct HandlerInfo {
    std::string name;
    // The kind of the only argument (None for none). Several-argument handlers list theirs in
    // `args`; bindings, delayed calls and FindHandler see only handlers of at most one argument.
    ArgKind arg = ArgKind::None;
    std::vector<ArgKind> args;
    std::function<const TypeInfo*()> argComponentType;  // for ArgKind::Component (the only argument)
    std::vector<std::function<const TypeInfo*()>> argComponentTypes;  // per argument, empty for non-components
    bool classWide = false;   // a static operation: called without an instance
    bool hasResult = false;   // returns something other than void
    // Handlers of at most one argument (bindings, delayed calls, animator events).
    std::function<void(Object&, const HandlerArg&)> call;
    // Every handler: one argument per entry of `args`; the result as JSON (null for void). The
    // object is ignored for class-wide handlers and may then be null.
    std::function<Json(Object*, const std::vector<HandlerArg>&)> callWith;

    std::size_t ArgCount() const { return args.size(); }
};

struct TypeInfo {
    std::string name;
    std::type_index cppType{typeid(void)};
    std::optional<std::type_index> baseType;  // resolved lazily: registration order is free
    bool isComponent = false;
    std::uint32_t hooks = 0;
    std::function<std::shared_ptr<Object>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<StaticFieldInfo> staticFields;
    std::vector<HandlerInfo> handlers;  // overloads share a name; they differ in argument kinds or count

    const TypeInfo* GetBase() const;
    bool IsA(const TypeInfo& other) const;
    // Searches this type, then its bases. A base's field comes back with this type's default.
    const FieldInfo* FindField(std::string_view field) const;
    const StaticFieldInfo* FindStaticField(std::string_view field) const;
    // The overload taking `arg` (ArgKind::None for no argument); nullptr when none.
    const HandlerInfo* FindHandler(std::string_view handler, ArgKind arg) const;
    // The overloads of that name taking at most one argument (what a binding can call).
    std::vector<const HandlerInfo*> FindHandlers(std::string_view handler) const;
    // Every overload of that name, whatever its argument count (the runner's `call`).
    std::vector<const HandlerInfo*> FindHandlersOfAnyArity(std::string_view handler) const;

private:
    // Base fields as this type sees them (a derived type may start with other values).
    const FieldInfo& Inherited(const FieldInfo& baseField) const;
    // Worlds on several threads read fields at once. A moved TypeInfo gets a lock of its own.
    struct InheritedLock {
        std::mutex mutex;
        InheritedLock() = default;
        InheritedLock(const InheritedLock&) {}
        InheritedLock& operator=(const InheritedLock&) { return *this; }
    };
    mutable InheritedLock inheritedLock;
    mutable std::map<std::string, FieldInfo, std::less<>> inheritedFields;
};

class Registry {
public:
    static Registry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    TypeInfo& Add(TypeInfo info);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

template <class T>
const TypeInfo* TypeInfoOf() {
    // Atomic: worlds on several threads look types up at once.
    static std::atomic<const TypeInfo*> cached{nullptr};
    const TypeInfo* found = cached.load(std::memory_order_acquire);
    if (!found) {
        found = Registry::Get().Find(std::type_index(typeid(T)));
        cached.store(found, std::memory_order_release);
    }
    return found;
}

namespace detail {

template <class A>
struct HandlerArgTraits;
template <> struct HandlerArgTraits<int> { static constexpr ArgKind kind = ArgKind::Int; static int From(const HandlerArg& a) { return int(a.i); } };
template <> struct HandlerArgTraits<float> { static constexpr ArgKind kind = ArgKind::Float; static float From(const HandlerArg& a) { return float(a.f); } };
template <> struct HandlerArgTraits<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool From(const HandlerArg& a) { return a.b; } };
template <> struct HandlerArgTraits<std::string> { static constexpr ArgKind kind = ArgKind::Text; static std::string From(const HandlerArg& a) { return a.s; } };
template <> struct HandlerArgTraits<SceneObject*> { static constexpr ArgKind kind = ArgKind::Object; static SceneObject* From(const HandlerArg& a) { return a.object; } };

// One parameter of a handler: its kind, how the value is taken from a HandlerArg, and for a
// component pointer the type the reference must carry.
template <class A, class Enable = void>
struct HandlerParam {
    using Arg = std::remove_cvref_t<A>;
    static constexpr ArgKind kind = HandlerArgTraits<Arg>::kind;
    static Arg From(const HandlerArg& a) { return HandlerArgTraits<Arg>::From(a); }
    static std::function<const TypeInfo*()> ComponentType() { return {}; }
};
template <class A>
struct HandlerParam<A, std::enable_if_t<std::is_pointer_v<std::remove_cvref_t<A>> &&
                                        !std::is_same_v<std::remove_cvref_t<A>, SceneObject*>>> {
    using Target = std::remove_pointer_t<std::remove_cvref_t<A>>;
    static_assert(std::is_base_of_v<Component, Target>, "handler arguments are int, float, bool, text, SceneObject* or a component pointer");
    static constexpr ArgKind kind = ArgKind::Component;
    static Target* From(const HandlerArg& a) { return dynamic_cast<Target*>(a.component); }
    static std::function<const TypeInfo*()> ComponentType() { return [] { return TypeInfoOf<Target>(); }; }
};

// A handler's result as the runner prints it: objects and components as "@path" references,
// everything else through its field codec.
template <class R>
Json HandlerResult(R&& value) {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<V, SceneObject*>) {
        return value ? Json(ReferencePath(value, nullptr)) : Json();
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<Component, std::remove_pointer_t<V>>) {
        return value ? Json(ReferencePath(nullptr, value)) : Json();
    } else {
        return FieldCodec<V>::Write(value);
    }
}

// Calls `f` with the converted arguments and wraps its result.
template <class R, class... A, class F, std::size_t... I>
Json CallConverted(F&& f, const std::vector<HandlerArg>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(HandlerParam<A>::From(args[I])...);
        return nullptr;
    } else {
        return HandlerResult(f(HandlerParam<A>::From(args[I])...));
    }
}

// The kind of a list's entries; "" for a field that is not a list.
template <class V>
struct EntryKind {
    static constexpr const char* kind = "";
};
template <class E>
struct EntryKind<std::vector<E>> {
    static constexpr const char* kind = FieldCodec<E>::kind;
};
template <class V>
std::string EntryKindOf() {
    return EntryKind<V>::kind;
}

// The value names of a named enumeration, or of the entries of a list of one; empty otherwise.
template <class V>
std::vector<std::string> EnumNamesOf() {
    if constexpr (NamedEnum<V>) {
        return {EnumNames<V>::names.begin(), EnumNames<V>::names.end()};
    } else if constexpr (*EntryKind<V>::kind) {
        if constexpr (NamedEnum<typename V::value_type>) return EnumNamesOf<typename V::value_type>();
        else return {};
    } else {
        return {};
    }
}

template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) h |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnFrameEnd), void (Component::*)()>) h |= kHookFrameEnd;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) h |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnAppPaused), void (Component::*)(bool)>) h |= kHookAppPaused;
    return h;
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base class of the registered type");
        info.baseType = std::type_index(typeid(B));
        return *this;
    }

    // A field and who sets it; its default is the value a new instance has.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member, FieldMode mode) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind;
        f.mode = mode;
        f.entryKind = detail::EntryKindOf<V>();
        f.enumNames = detail::EnumNamesOf<V>();
        f.get = [member](const Object& o) { return FieldCodec<V>::Write(static_cast<const T&>(o).*member); };
        f.set = [member](Object& o, const Json& j, LoadContext& ctx) { FieldCodec<V>::Read(j, static_cast<T&>(o).*member, ctx); };
        info.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide field (`instance`, `isGameRunning`, ...). Files never set one; the mode
    // decides whether the runner may.
    template <class V>
    TypeBuilder& StaticField(std::string name, V* variable, FieldMode mode) {
        StaticFieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind;
        f.mode = mode;
        f.entryKind = detail::EntryKindOf<V>();
        f.enumNames = detail::EnumNamesOf<V>();
        f.get = [variable] { return FieldCodec<V>::Write(*variable); };
        f.set = [variable](const Json& j, LoadContext& ctx) { FieldCodec<V>::Read(j, *variable, ctx); };
        info.staticFields.push_back(std::move(f));
        return *this;
    }
    // The same for a value each world keeps for itself (WorldSlot): the current world's.
    template <class V>
    TypeBuilder& StaticField(std::string name, WorldSlot<V>* slot, FieldMode mode = FieldMode::Designer) {
        StaticFieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind;
        f.mode = mode;
        f.get = [slot] { return FieldCodec<V>::Write(slot->Value()); };
        f.set = [slot](const Json& j, LoadContext& ctx) { FieldCodec<V>::Read(j, slot->Value(), ctx); };
        info.staticFields.push_back(std::move(f));
        return *this;
    }

    // A public handler. Arguments are int, float, bool, text (std::string, by value or const
    // reference), SceneObject* or a pointer to a component type, as many as the method has; the
    // result, when not void, is what the runner's `call` prints. Const methods are handlers too.
    template <class R, class C, class... A>
    TypeBuilder& Handler(std::string name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the handler must be a method of the registered type or of a base");
        return AddHandler<R, A...>(std::move(name), false, [method](Object* o, auto&&... a) -> R {
            return (static_cast<T&>(*o).*method)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class C, class... A>
    TypeBuilder& Handler(std::string name, R (C::*method)(A...) const) {
        static_assert(std::is_base_of_v<C, T>, "the handler must be a method of the registered type or of a base");
        return AddHandler<R, A...>(std::move(name), false, [method](Object* o, auto&&... a) -> R {
            return (static_cast<const T&>(*o).*method)(std::forward<decltype(a)>(a)...);
        });
    }
    // A class-wide handler (a static operation): called without an instance.
    template <class R, class... A>
    TypeBuilder& Handler(std::string name, R (*function)(A...)) {
        return AddHandler<R, A...>(std::move(name), true, [function](Object*, auto&&... a) -> R {
            return function(std::forward<decltype(a)>(a)...);
        });
    }

private:
    template <class R, class... A, class F>
    TypeBuilder& AddHandler(std::string name, bool classWide, F body) {
        HandlerInfo h;
        h.name = std::move(name);
        h.classWide = classWide;
        h.hasResult = !std::is_void_v<R>;
        h.args = {detail::HandlerParam<A>::kind...};
        h.argComponentTypes = {detail::HandlerParam<A>::ComponentType()...};
        auto callWith = [body](Object* o, const std::vector<HandlerArg>& args) -> Json {
            return detail::CallConverted<R, A...>([&](auto&&... a) -> R { return body(o, std::forward<decltype(a)>(a)...); },
                                                  args, std::index_sequence_for<A...>{});
        };
        if constexpr (sizeof...(A) <= 1) {
            if constexpr (sizeof...(A) == 1) {
                h.arg = h.args.front();
                h.argComponentType = h.argComponentTypes.front();
            }
            h.call = [callWith](Object& o, const HandlerArg& a) {
                if constexpr (sizeof...(A) == 0) callWith(&o, {});
                else callWith(&o, {a});
            };
        }
        h.callWith = std::move(callWith);
        info.handlers.push_back(std::move(h));
        return *this;
    }

    TypeInfo& info;
};

// Registers T (which provides `static void Register(TypeBuilder<T>&)`) under `name`.
template <class T>
bool RegisterType(const char* name) {
    TypeInfo info;
    info.name = name;
    info.cppType = std::type_index(typeid(T));
    info.isComponent = std::is_base_of_v<Component, T>;
    if constexpr (std::is_base_of_v<Component, T>) info.hooks = detail::HooksOf<T>();
    // A class of static operations only (not an Object) registers its class-wide handlers and
    // fields; there is nothing to make.
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<Object, T>) info.factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
    TypeInfo& stored = Registry::Get().Add(std::move(info));
    TypeBuilder<T> builder(stored);
    T::Register(builder);
    // Defaults: what a fresh instance holds.
    if (stored.factory) {
        auto probe = stored.factory();
        for (auto& f : stored.fields) f.defaultValue = f.get(*probe);
    }
    return true;
}

}  // namespace cw

#define CW_REGISTER_TYPE(T) \
    namespace { [[maybe_unused]] const bool cwRegistered_##T = ::cw::RegisterType<T>(#T); }
