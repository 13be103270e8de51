/*
 * Keeps one TypeInfo per registered type and answers lookups by name or by C++ type. Registration
 * adds an entry first, then fills in its fields and handlers through the reference it gets back.
 * Member lookups start at the type itself and climb through its bases, so the nearest declaration
 * comes first. The pointers handed out belong to the registry.
 */
#include "engine/core/Registry.h"

#include "engine/core/Reference.h"

#include "engine/core/SceneObject.h"

#include <cassert>

namespace cw {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "nothing";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "a boolean";
        case ArgKind::Text: return "a text";
        case ArgKind::Object: return "an object";
        case ArgKind::Component: return "a component";
    }
    return "?";
}

const char* FieldModeName(FieldMode mode) {
    switch (mode) {
        case FieldMode::Designer: return "designer-set";
        case FieldMode::RunTime: return "run-time state";
        case FieldMode::ReadOnly: return "read-only";
    }
    return "?";
}

const TypeInfo* TypeInfo::GetBase() const {
    return baseType ? Registry::Get().Find(*baseType) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->GetBase())
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    for (const TypeInfo* t = GetBase(); t; t = t->GetBase())
        for (const auto& f : t->fields)
            if (f.name == field) return &Inherited(f);
    return nullptr;
}

const FieldInfo& TypeInfo::Inherited(const FieldInfo& baseField) const {
    // The lock is held while the factory runs and is not recursive, so a constructor must not look
    // up an inherited field of the type being built.
    std::lock_guard lock(inheritedLock.mutex);
    auto it = inheritedFields.find(baseField.name);
    if (it == inheritedFields.end()) {
        FieldInfo copy = baseField;
        // The base's getter reads a fresh instance of this type: if the base starts a value at 1
        // and this type's constructor sets 2, the default here is 2. Without a factory the base's
        // own default stays.
        if (factory) copy.defaultValue = baseField.get(*factory());
        it = inheritedFields.emplace(baseField.name, std::move(copy)).first;
    }
    // Map nodes do not move, so the reference stays good after the lock is released and more
    // fields are added.
    return it->second;
}

const StaticFieldInfo* TypeInfo::FindStaticField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->GetBase())
        for (const auto& f : t->staticFields)
            if (f.name == field) return &f;
    return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handler, ArgKind arg) const {
    // The count test matters because a handler of several arguments leaves `arg` at None: without
    // it, asking for None would match a handler taking two integers.
    for (const TypeInfo* t = this; t; t = t->GetBase())
        for (const auto& h : t->handlers)
            if (h.name == handler && h.ArgCount() <= 1 && h.arg == arg) return &h;
    return nullptr;
}

std::vector<const HandlerInfo*> TypeInfo::FindHandlers(std::string_view handler) const {
    std::vector<const HandlerInfo*> out;
    for (const HandlerInfo* h : FindHandlersOfAnyArity(handler))
        if (h->ArgCount() <= 1) out.push_back(h);
    return out;
}

std::vector<const HandlerInfo*> TypeInfo::FindHandlersOfAnyArity(std::string_view handler) const {
    std::vector<const HandlerInfo*> out;
    for (const TypeInfo* t = this; t; t = t->GetBase())
        for (const auto& h : t->handlers)
            if (h.name == handler) out.push_back(&h);
    return out;
}

Registry& Registry::Get() {
    // Built on first use, so registrations run during static initialization find it ready whatever
    // the order of source files.
    static Registry registry;
    return registry;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName) out.push_back(info.get());
    return out;
}

TypeInfo& Registry::Add(TypeInfo info) {
    assert(!byName.count(info.name) && "a type is registered twice under one name; each CW_REGISTER_TYPE must be unique");
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo& ref = *owned;
    byType[ref.cppType] = &ref;
    byName[ref.name] = std::move(owned);
    return ref;
}

}  // namespace cw
