// Calling a registered handler with a list of JSON arguments, as the scenario runner does: picks
// the overload whose argument count and kinds the values fit and converts each value.
#pragma once

#include "engine/core/Registry.h"

#include <string>
#include <vector>

namespace cw {

class LoadContext;

// `args` is a JSON array. Integers fit int arguments (within the int range) and, failing that,
// float ones; other numbers fit float arguments; true/false bool ones; "@Path" an object or
// component argument (resolved through `ctx`, which may throw FieldError for a path that leads
// nowhere), any other text a text argument. Where several overloads fit, the one with the most
// exact fits wins. Returns the chosen overload, or nullptr with `error` naming what the handler takes.
const HandlerInfo* MatchHandlerArguments(const Json& args, const std::vector<const HandlerInfo*>& overloads,
                                         LoadContext& ctx, std::vector<HandlerArg>& out, std::string& error);

// "(an integer, a number)" for error messages.
std::string DescribeHandlerArguments(const HandlerInfo& handler);

}  // namespace cw
