// A template object kept in a prefab file ("prefab:prefabs/PlayerRig.json"), and creating
// instances of it at a position and rotation.
#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace cw {

class SceneObject;

struct Prefab {
    std::string path;  // below the assets folder; empty when none
    bool IsValid() const { return !path.empty(); }
};

template <>
struct FieldCodec<Prefab> {
    static constexpr const char* kind = "prefab";
    static Json Write(const Prefab& p) { return p.IsValid() ? Json("prefab:" + p.path) : Json(nullptr); }
    static void Read(const Json& j, Prefab& p, LoadContext& ctx);
};

// A new instance in the active scene (or under `parent`), activated at once. nullptr and a logged
// message when the prefab file is bad.
SceneObject* Spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        SceneObject* parent = nullptr);
SceneObject* Spawn(const Prefab& prefab, SceneObject* parent = nullptr);

}  // namespace cw
