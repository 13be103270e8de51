#include "game/combat/SCLevel01.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace cw {

// Designer fields: lookAtObjects (none), speed (10). Run time: index (0, and 0 again at the first
// frame).
void SCLevel01::Register(TypeBuilder<SCLevel01>& t) {
    t.Field("lookAtObjects", &SCLevel01::lookAtObjects, FieldMode::Designer);
    t.Field("speed", &SCLevel01::speed, FieldMode::Designer);
    t.Field("index", &SCLevel01::index, FieldMode::RunTime);
    t.Handler("NextObject", &SCLevel01::NextObject);
}
CW_REGISTER_TYPE(SCLevel01)

void SCLevel01::OnFirstFrame() { index = 0; }

void SCLevel01::NextObject(int x) { index = x; }

void SCLevel01::OnFrame() {
    if (index < 0 || index >= int(lookAtObjects.size())) return;
    SceneObject* point = lookAtObjects[std::size_t(index)].Get();
    if (!point) return;
    Transform& own = GetTransform();
    const glm::vec3 direction = point->GetTransform().GetPosition() - own.GetPosition();
    const float length = glm::length(direction);
    if (length < 1e-5f) return;
    const glm::vec3 f = direction / length;
    const glm::vec3 up = std::abs(f.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::quat target = glm::quatLookAtLH(f, up);  // our forward is +Z
    const float t = std::clamp(Time::DeltaTime() * speed, 0.0f, 1.0f);
    glm::quat from = own.GetRotation();
    // The short way round: q and -q are the same rotation.
    if (glm::dot(from, target) < 0.0f) from = -from;
    own.SetRotation(glm::normalize(from * (1.0f - t) + target * t));
}

}  // namespace cw
