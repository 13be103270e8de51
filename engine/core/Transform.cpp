/*
 * Stores a local position, rotation and scale, and works out world values on demand by climbing
 * the parent chain. Setters end in Touch, which gives the transform a new, higher stamp. The
 * cached world matrix and rotation hold while no stamp on the chain is higher than the one noted
 * when they were built. World setters convert the value into the parent's space and store it as a
 * local one, so moving a parent carries its children along without touching them. Hierarchy calls
 * go to the scene object, which holds the links.
 */
#include "engine/core/Transform.h"

#include "engine/core/Reference.h"
#include "engine/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <atomic>
#include <string>

namespace cw {

// --- hierarchy -------------------------------------------------------------------------------

Transform* Transform::GetParent() const {
    SceneObject* p = sceneObject->GetParent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::Reparent(Transform* parent, bool keepWorldPose) {
    sceneObject->Reparent(parent ? &parent->GetSceneObject() : nullptr, keepWorldPose);
}

int Transform::GetChildCount() const { return int(sceneObject->GetChildren().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = sceneObject->GetChildren();
    if (index < 0 || index >= int(children.size())) return nullptr;
    return &children[std::size_t(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = FindObject(path, ReferenceScope::Below(*sceneObject));
    return found ? &found->GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    SceneObject* p = sceneObject->GetParent();
    // A root reports 0, the same answer as a first child, so the index alone does not tell the two
    // apart.
    if (!p) return 0;
    const auto& children = p->GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == sceneObject) return int(i);
    return 0;
}

// --- euler -----------------------------------------------------------------------------------

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);  // Z first, then X, then Y
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // Within about 0.26 degrees of straight up or down, y and z turn about the same axis and
    // cannot be told apart. The whole turn goes into y and z becomes 0: (90, 50, 20) comes back as
    // (90, 30, 0), which is the same rotation.
    if (sx >= 0.99999f || sx <= -0.99999f) {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Maps the signed angles to 0 up to but not including 360, so -30 becomes 330. The second
        // test is needed because a tiny negative such as -0.000001 rounds to exactly 360 when 360
        // is added in float.
        if (deg[i] < 0) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
    }
    return deg;
}

glm::vec3 Transform::GetLocalEulerAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = EulerToQuat(degrees);
    Touch();
}

// --- world pose ------------------------------------------------------------------------------

namespace {
// Shared by every world: stamps only need to rise, and a caller compares stamps of one world.
std::atomic<std::uint64_t> gPoseStamps{0};
}  // namespace

void Transform::Touch() { ownStamp = gPoseStamps.fetch_add(1, std::memory_order_relaxed) + 1; }

std::uint64_t Transform::CurrentStamp() { return gPoseStamps.load(std::memory_order_relaxed); }

std::uint64_t Transform::GetPoseStamp() const {
    std::uint64_t latest = ownStamp;
    // Children are not told when a parent moves, so the chain is climbed on each call. With an own
    // stamp of 3 and a parent at 5 the result is 5, and a matrix cached at 4 is stale.
    for (const SceneObject* p = sceneObject->GetParent(); p; p = p->GetParent())
        latest = std::max(latest, p->GetTransform().ownStamp);
    return latest;
}

glm::mat4 Transform::GetLocalToWorldMatrix() const {
    // Kept until this transform or a parent moves: the physics asks for every collider's each
    // query, and the people's hit zones share their bones.
    if (hasWorldMatrix && GetPoseStamp() <= worldMatrixStamp) return worldMatrix;
    // Translation times rotation times scale, built in place: the same values as the three
    // matrices multiplied out, for a third of the work.
    glm::mat4 m = glm::mat4_cast(localRotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = glm::vec4(localPosition, 1.0f);
    if (const Transform* p = GetParent()) m = p->GetLocalToWorldMatrix() * m;
    worldMatrix = m;
    // At least as high as each stamp on the chain just used. Later moves elsewhere raise the
    // counter but do not spoil this cache, since only the chain's own stamps are compared with it.
    worldMatrixStamp = CurrentStamp();
    hasWorldMatrix = true;
    return m;
}

glm::mat4 Transform::GetWorldToLocalMatrix() const { return glm::inverse(GetLocalToWorldMatrix()); }

glm::vec3 Transform::GetPosition() const {
    const Transform* p = GetParent();
    return p ? p->ToWorld(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = GetParent();
    localPosition = p ? p->ToLocal(world) : world;
    Touch();
}

glm::quat Transform::GetRotation() const {
    const Transform* p = GetParent();
    if (!p) return localRotation;
    if (hasWorldRotation && GetPoseStamp() <= worldRotationStamp) return worldRotation;
    // Combines rotations alone, so uneven scale in a parent cannot skew the result; normalizing
    // keeps rounding errors from growing down a deep chain.
    worldRotation = glm::normalize(p->GetRotation() * localRotation);
    worldRotationStamp = CurrentStamp();
    hasWorldRotation = true;
    return worldRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = GetParent();
    localRotation = glm::normalize(p ? glm::inverse(p->GetRotation()) * world : world);
    Touch();
}

glm::vec3 Transform::GetEulerAngles() const { return QuatToEuler(GetRotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::GetLossyScale() const {
    const Transform* p = GetParent();
    // Multiplies per axis and ignores rotations in between. A child turned 90 degrees about Z
    // under a parent scaled (2, 1, 1) still reports (2, 1, 1), although it is its own y axis that
    // gets stretched.
    return p ? p->GetLossyScale() * localScale : localScale;
}

glm::vec3 Transform::ToWorld(const glm::vec3& local) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::ToLocal(const glm::vec3& world) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// --- moves -----------------------------------------------------------------------------------

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    SetPosition(GetPosition() + (relativeTo == Space::Self ? ToWorldDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes and needs no parent; multiplying
    // on the left turns about the world's axes, so it has to go through the world rotation.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation * r);
    else SetRotation(r * GetRotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // A zero axis has no direction and could not be normalized, so the call does nothing.
    if (glm::length(axis) == 0.0f) return;
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + r * (GetPosition() - point));
    SetRotation(r * GetRotation());
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - GetPosition();
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector nearly parallel to the view direction leaves the roll undefined. With the
    // default up this happens when looking straight up or down, and Z then takes its place.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Our forward is +Z; quatLookAtLH builds a rotation whose +Z looks along f.
    SetRotation(glm::quatLookAtLH(f, up));
}

}  // namespace cw
