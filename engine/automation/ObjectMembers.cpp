/*
 * Reads and writes the pose of an object and the enabled switch of a component for the runner's
 * get and set, which ask Has first and fall back to the type registry when it says no. Get and Set
 * rely on that answer and do not check the member name again. Objects and components are found
 * through the runner, whose lookups throw when nothing matches, so the results are used without a
 * null check.
 */
#include "engine/automation/ObjectMembers.h"

#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cw::ObjectMembers {
namespace {

// Get and Set test the first four names and treat whatever is left as worldRotation. A name added
// here needs its own branch in both, or it would read and write the world rotation.
constexpr std::array kTransformMembers{"position", "rotation", "scale", "worldPosition", "worldRotation"};

bool IsTransformMember(const std::string& member) {
    for (const char* m : kTransformMembers)
        if (member == m) return true;
    return false;
}

Transform& TransformAt(ScenarioRunner& runner, const std::string& member, const Json& onPath) {
    if (!onPath.is_string()) throw RunnerError("Transform." + member + " needs \"on\": the path of an object");
    return runner.ResolvePath(onPath.get<std::string>())->GetTransform();
}

Json Write(const glm::vec3& v) { return FieldCodec<glm::vec3>::Write(v); }

// The array and size tests come first, so the three indexed reads below cannot go out of range.
// The limit is compared as a double, before narrowing: 1e39 is a finite double but is refused.
glm::vec3 ReadVector(const std::string& name, const Json& value) {
    // Beyond the float range a coordinate would become infinity.
    const bool ok = value.is_array() && value.size() == 3 && std::all_of(value.begin(), value.end(), [](const Json& e) {
                        return e.is_number() && std::abs(e.get<double>()) <= double(std::numeric_limits<float>::max());
                    });
    if (!ok) throw RunnerError(name + " takes [x, y, z], three finite numbers within the 32-bit float range, not " + Excerpt(value));
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

}  // namespace

// A component type that registers its own "enabled" keeps it: Has answers false and the caller
// goes on to the registry. An unknown type also gives false, which leaves the error to the
// caller's own type lookup.
bool Has(const std::string& typeName, const std::string& member) {
    if (typeName == "Transform") return IsTransformMember(member);
    if (member != "enabled") return false;
    const TypeInfo* type = Registry::Get().Find(typeName);
    return type && type->isComponent && !type->FindField(member) && !type->FindStaticField(member);
}

// For a component a null onPath means the first live instance, while a Transform member refuses
// it, since TransformAt insists on a path.
Json Get(ScenarioRunner& runner, const std::string& typeName, const std::string& member, const Json& onPath) {
    if (typeName != "Transform") return runner.FindInstance(ScenarioRunner::TypeNamed(typeName), onPath)->IsEnabled();
    const Transform& t = TransformAt(runner, member, onPath);
    if (member == "position") return Write(t.GetLocalPosition());
    if (member == "rotation") return Write(t.GetLocalEulerAngles());
    if (member == "scale") return Write(t.GetLocalScale());
    if (member == "worldPosition") return Write(t.GetPosition());
    return Write(t.GetEulerAngles());
}

void Set(ScenarioRunner& runner, const std::string& typeName, const std::string& member, const Json& onPath,
         const Json& value) {
    const std::string name = typeName + "." + member;
    if (typeName != "Transform") {
        if (!value.is_boolean()) throw RunnerError(name + " takes true or false, not " + Excerpt(value));
        runner.FindInstance(ScenarioRunner::TypeNamed(typeName), onPath)->SetEnabled(value.get<bool>());
        return;
    }
    Transform& t = TransformAt(runner, member, onPath);
    const glm::vec3 v = ReadVector(name, value);
    if (member == "position") t.SetLocalPosition(v);
    else if (member == "rotation") t.SetLocalEulerAngles(v);
    else if (member == "scale") t.SetLocalScale(v);
    else if (member == "worldPosition") t.SetPosition(v);
    else t.SetEulerAngles(v);
}

}  // namespace cw::ObjectMembers
