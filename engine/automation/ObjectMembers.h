// What every object and component has without registering it, read and written by the runner's
// get and set like registered fields:
//   "Type.enabled"          the enabled switch of the component of Type (any component type that
//                           registers no field of that name); "on" picks the object
//   "Transform.position", "Transform.rotation", "Transform.scale"
//                           the local pose, as a scene file writes it (rotation in Euler degrees);
//   "Transform.worldPosition", "Transform.worldRotation"
//                           the same in world space; every Transform member needs "on"
#pragma once

#include "engine/core/FieldCodec.h"

#include <string>

namespace cw {

class ScenarioRunner;

namespace ObjectMembers {

bool Has(const std::string& typeName, const std::string& member);
Json Get(ScenarioRunner& runner, const std::string& typeName, const std::string& member, const Json& onPath);
// Throws RunnerError naming the member when the value does not fit.
void Set(ScenarioRunner& runner, const std::string& typeName, const std::string& member, const Json& onPath,
         const Json& value);

}  // namespace ObjectMembers
}  // namespace cw
