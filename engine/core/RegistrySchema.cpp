/*
 * Turns the registry into one ordered JSON document. Each type, sorted by name, gets its own
 * fields first and then those of its bases. Class-wide fields and handlers are listed only on the
 * type that declares them, so a reader finds inherited ones by following `base`. Looking up an
 * inherited field may construct an instance of the type to learn its default.
 */
#include "engine/core/RegistrySchema.h"

#include <algorithm>
#include <set>
#include <string>

namespace cw {

const char* FieldModeKey(FieldMode mode) {
    switch (mode) {
        case FieldMode::Designer: return "designer";
        case FieldMode::RunTime: return "run-time";
        case FieldMode::ReadOnly: return "read-only";
    }
    return "?";
}

namespace {

const char* ArgKindKey(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::Text: return "text";
        case ArgKind::Object: return "object";
        case ArgKind::Component: return "component";
    }
    return "?";
}

SchemaJson EnumList(const std::vector<std::string>& names) {
    SchemaJson list = SchemaJson::array();
    for (const auto& n : names) list.push_back(n);
    return list;
}

SchemaJson FieldEntry(const FieldInfo& f, const TypeInfo* declaredBy) {
    // The default is written out as text and parsed again, which gives an ordered value whatever
    // JSON type the registry stores.
    SchemaJson entry = {{"name", f.name},
                        {"kind", f.kind},
                        {"mode", FieldModeKey(f.mode)},
                        {"default", SchemaJson::parse(f.defaultValue.dump())}};
    // Optional keys are left out when empty, so a plain integer field has neither `entries` nor
    // `enum`.
    if (!f.entryKind.empty()) entry["entries"] = f.entryKind;
    if (!f.enumNames.empty()) entry["enum"] = EnumList(f.enumNames);
    if (declaredBy) entry["declaredBy"] = declaredBy->name;
    return entry;
}

SchemaJson HandlerEntry(const HandlerInfo& h) {
    // One entry per argument in call order: a handler taking an integer and a text reads ["int",
    // "text"], and one without arguments reads [] and not null.
    SchemaJson args = SchemaJson::array();
    for (ArgKind a : h.args) args.push_back(ArgKindKey(a));
    SchemaJson entry = {{"name", h.name}, {"args", std::move(args)}};
    if (h.classWide) entry["classWide"] = true;
    return entry;
}

}  // namespace

SchemaJson RegistrySchema(const Registry& registry) {
    std::vector<const TypeInfo*> types = registry.All();
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    SchemaJson list = SchemaJson::array();
    for (const TypeInfo* type : types) {
        SchemaJson fields = SchemaJson::array();
        // Names already written for this type. A redeclared field hides the base's: with `speed`
        // in both, only the derived entry appears, without `declaredBy`. It also means FindField
        // below is asked only for names this type does not declare itself, so it reaches the base
        // field being listed.
        std::set<std::string> named;
        for (const auto& f : type->fields)
            if (named.insert(f.name).second) fields.push_back(FieldEntry(f, nullptr));
        // Inherited fields as this type sees them (with its own default), nearest base first.
        for (const TypeInfo* base = type->GetBase(); base; base = base->GetBase())
            for (const auto& f : base->fields)
                if (named.insert(f.name).second) fields.push_back(FieldEntry(*type->FindField(f.name), base));
        SchemaJson classWide = SchemaJson::array();
        for (const auto& f : type->staticFields) {
            SchemaJson entry = {{"name", f.name}, {"kind", f.kind}, {"mode", FieldModeKey(f.mode)}};
            if (!f.entryKind.empty()) entry["entries"] = f.entryKind;
            if (!f.enumNames.empty()) entry["enum"] = EnumList(f.enumNames);
            classWide.push_back(std::move(entry));
        }
        SchemaJson handlers = SchemaJson::array();
        for (const auto& h : type->handlers) handlers.push_back(HandlerEntry(h));
        // Null both for a type without a base and for one whose base is not registered.
        const TypeInfo* base = type->GetBase();
        list.push_back({{"name", type->name},
                        {"base", base ? SchemaJson(base->name) : SchemaJson()},
                        {"component", type->isComponent},
                        {"fields", std::move(fields)},
                        {"classWide", std::move(classWide)},
                        {"handlers", std::move(handlers)}});
    }
    return {{"types", std::move(list)}};
}

}  // namespace cw
