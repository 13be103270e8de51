// Position, rotation and scale of a scene object, relative to its parent, with the world-space
// views and the moves that game code uses (look-at, rotate and translate in self or world space).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace cw {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : sceneObject(&owner) {}

    SceneObject& GetSceneObject() const { return *sceneObject; }

    // --- hierarchy (stored on the SceneObject; these are conveniences) ----------------------
    Transform* GetParent() const;
    // keepWorldPose keeps the world pose; otherwise the local values are kept.
    void Reparent(Transform* parent, bool keepWorldPose = true);
    int GetChildCount() const;
    Transform* GetChild(int index) const;
    // A descendant by relative path ("A/B/C", "Crowd/Thug[2]": see Reference.h); "" is this one.
    // nullptr when there is none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;

    // --- local pose --------------------------------------------------------------------------
    const glm::vec3& GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition = p;
        Touch();
    }
    const glm::quat& GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation = glm::normalize(q);
        Touch();
    }
    const glm::vec3& GetLocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s) {
        localScale = s;
        Touch();
    }
    // Euler angles in degrees, applied Z then X then Y (roll, pitch, yaw) as is usual for games.
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // --- world pose --------------------------------------------------------------------------
    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& p);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLossyScale() const;
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

    // --- conversions -------------------------------------------------------------------------
    glm::vec3 ToWorld(const glm::vec3& local) const;
    glm::vec3 ToLocal(const glm::vec3& world) const;
    glm::vec3 ToWorldDirection(const glm::vec3& local) const { return GetRotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(GetRotation()) * world;
    }

    // --- moves -------------------------------------------------------------------------------
    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Rotation from Euler degrees with the game's axis order, and back.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

    // --- pose stamps -------------------------------------------------------------------------
    // For caches of world poses (the physics' colliders): a pose worked out when CurrentStamp()
    // read `s` still holds while GetPoseStamp() <= s. Setting a local value, or a new parent,
    // stamps this transform; GetPoseStamp is the latest stamp of it and its parents.
    std::uint64_t GetPoseStamp() const;
    static std::uint64_t CurrentStamp();
    void OnParentChanged() { Touch(); }

private:
    void Touch();

    std::uint64_t ownStamp = 0;
    // The last world matrix worked out, right while GetPoseStamp() <= worldMatrixStamp.
    mutable glm::mat4 worldMatrix{1.0f};
    mutable std::uint64_t worldMatrixStamp = 0;
    mutable bool hasWorldMatrix = false;
    // The same for the world rotation.
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t worldRotationStamp = 0;
    mutable bool hasWorldRotation = false;
    SceneObject* sceneObject;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

}  // namespace cw
