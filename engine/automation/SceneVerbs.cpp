// The runner's verbs that look into the scene and turn the view:
//   {"find": "Type"}   the paths of the live instances of a registered component type on objects
//                      active in the scene, in scene order (ObjectPath's form, usable as "on")
//   {"aim": "path"}    turns the main camera's rig so the centre of the screen points at that
//                      object's position; value: the angle turned, in degrees
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/OutsideTurnListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace cw {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Yaw of a direction about the vertical, in radians; +z is 0, +x a quarter turn.
float YawOf(const glm::vec3& d) { return std::atan2(d.x, d.z); }

void TellTurned(SceneObject& object) {
    for (const auto& c : object.GetAllComponents())
        if (auto* listener = dynamic_cast<OutsideTurnListener*>(c.get())) listener->OnTurnedFromOutside();
}

// The rig: the camera's parent turns about the vertical (the body), the camera tilts in it. A
// camera without a parent does both itself. A few passes settle a camera set off the body's axis.
float AimRig(Camera& camera, const glm::vec3& target) {
    Transform& eye = camera.GetTransform();
    Transform* body = eye.GetParent();
    const glm::vec3 before = eye.Forward();
    for (int pass = 0; pass < 4; ++pass) {
        const glm::vec3 to = target - eye.GetPosition();
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        if (flat < 1e-6f && std::abs(to.y) < 1e-6f) break;  // standing on it: any way is right
        const float pitch = -std::atan2(to.y, flat);     // about +x, positive looks down
        const float yaw = flat < 1e-6f ? YawOf(eye.Forward()) : YawOf(to);
        const glm::quat wanted = glm::angleAxis(yaw, kUp) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
        if (!body) {
            eye.SetRotation(wanted);
            continue;
        }
        // Turn the body about the vertical by what the view lacks, then tilt the camera within it.
        const float lack = yaw - YawOf(eye.Forward());
        if (std::isfinite(lack)) body->SetRotation(glm::angleAxis(lack, kUp) * body->GetRotation());
        eye.SetRotation(wanted);
    }
    const float cosine = glm::clamp(glm::dot(glm::normalize(before), glm::normalize(eye.Forward())), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

const bool kSceneVerbs = [] {
    ScenarioRunner::AddVerb("find", [](ScenarioRunner&, const Json& step) -> Json {
        if (!step["find"].is_string()) throw RunnerError("find takes a registered component type's name");
        const TypeInfo& type = ScenarioRunner::TypeNamed(step["find"].get<std::string>());
        if (!type.isComponent) throw RunnerError(type.name + " is not a component type");
        Json paths = Json::array();
        const SceneObject* last = nullptr;
        for (Component* c : World::Current().FindComponentsOfType(type, false)) {
            // Two instances on one object share its path: it is listed once.
            if (&c->GetSceneObject() == last) continue;
            last = &c->GetSceneObject();
            paths.push_back(ObjectPath::Of(*last));
        }
        return paths;
    });
    ScenarioRunner::AddVerb("aim", [](ScenarioRunner& r, const Json& step) -> Json {
        if (!step["aim"].is_string()) throw RunnerError("aim takes an object path");
        SceneObject* target = r.ResolvePath(step["aim"].get<std::string>());
        Camera* camera = Camera::Primary();
        if (!camera) throw RunnerError("aim: no active camera to turn");
        const float turned = AimRig(*camera, target->GetTransform().GetPosition());
        // The look may sit anywhere up the rig (on the player's root above a head, say).
        for (SceneObject* o = &camera->GetSceneObject(); o; o = o->GetParent()) TellTurned(*o);
        return turned;
    });
    return true;
}();

}  // namespace
}  // namespace cw
