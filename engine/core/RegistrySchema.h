// The registry described as JSON: every registered type with its base, its fields (name, kind,
// mode, default, enumeration names), its class-wide fields and its handlers. `crosswind
// --schema` prints it; the scene generators check the types and fields they write against it.
#pragma once

#include "engine/core/Registry.h"

namespace cw {

// Keys in the order written, so a person reads a type's name before its fields.
using SchemaJson = nlohmann::ordered_json;

// {"types": [{"name", "base", "component", "fields": [...], "classWide": [...], "handlers": [...]}]},
// types by name. A field reads {"name", "kind", "mode", "default", "enum"?, "declaredBy"?}:
// `mode` is "designer", "run-time" or "read-only"; `default` is what a new instance holds (null
// for a type the registry cannot make); `entries` is a list's entries' kind; `enum` lists an enumeration's value names; `declaredBy`
// names the base type a field comes from.
SchemaJson RegistrySchema(const Registry& registry);

// The mode as the schema spells it.
const char* FieldModeKey(FieldMode mode);

}  // namespace cw
