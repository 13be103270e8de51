#include "game/combat/SceneryImpacts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ImpactEffect.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace cw {

namespace {

// The dust a strike raises takes the struck surface's colour, paled toward grey.
constexpr glm::vec3 kDust{0.72f, 0.70f, 0.66f};
constexpr float kDustShare = 0.4f;

// A mark far off must stand further off its surface for the depth buffer to keep it in front
// (its steps grow with the square of the distance); near ones sit a centimetre off.
float MarkLift(float distance) { return std::clamp(3.0e-6f * distance * distance, 0.01f, 0.5f); }

bool IsUnitScale(const glm::vec3& s) {
    return std::abs(s.x - 1.0f) < 1e-3f && std::abs(s.y - 1.0f) < 1e-3f && std::abs(s.z - 1.0f) < 1e-3f;
}

// The mark rides along with what it struck (a passing race car), held by the nearest object
// above the struck one that is not stretched, so the mark keeps its shape.
SceneObject* Holder(Transform* struck) {
    for (Transform* t = struck; t; t = t->GetParent())
        if (IsUnitScale(t->GetLossyScale())) return &t->GetSceneObject();
    return nullptr;
}

}  // namespace

// Designer fields: puff (none), markLifetime (20 s), maxMarks (40), puffGrowth (40 m), sounds
// (none).
void SceneryImpacts::Register(TypeBuilder<SceneryImpacts>& t) {
    t.StaticField("instance", &SceneryImpacts::instance, FieldMode::RunTime);
    t.Field("puff", &SceneryImpacts::puff, FieldMode::Designer);
    t.Field("markLifetime", &SceneryImpacts::markLifetime, FieldMode::Designer);
    t.Field("maxMarks", &SceneryImpacts::maxMarks, FieldMode::Designer);
    t.Field("puffGrowth", &SceneryImpacts::puffGrowth, FieldMode::Designer);
    t.Field("sounds", &SceneryImpacts::sounds, FieldMode::Designer);
}
CW_REGISTER_TYPE(SceneryImpacts)

void SceneryImpacts::OnCreated() { instance = this; }

SceneObject* SceneryImpacts::Strike(const RayHitInfo& hit, const glm::vec3& from) {
    SceneryImpacts* impacts = instance.Get();
    return impacts && impacts->IsLive() ? impacts->Leave(hit, from) : nullptr;
}

std::size_t SceneryImpacts::GetMarkCount() {
    std::erase_if(marks, [](const Ref<SceneObject>& m) { return !m || m->IsDestroyPending(); });
    return marks.size();
}

SceneObject* SceneryImpacts::Leave(const RayHitInfo& hit, const glm::vec3& from) {
    if (!sounds.empty()) AudioSource::PlayAt(sounds[std::size_t(Random::Range(0, int(sounds.size())))], hit.point);
    if (!puff.IsValid()) return nullptr;
    SceneObject* fx = Spawn(puff, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!fx) return nullptr;

    const float length = glm::length(hit.normal);
    const glm::vec3 normal = length > 1e-4f ? hit.normal / length : glm::normalize(from - hit.point);
    const float distance = glm::distance(from, hit.point);
    const float growth = puffGrowth > 0.0f ? std::clamp(distance / puffGrowth, 1.0f, 3.0f) : 1.0f;
    const MeshRenderer* surface = hit.sceneObject ? hit.sceneObject->GetComponent<MeshRenderer>() : nullptr;
    for (ImpactEffect* effect : fx->FindAllInChildren<ImpactEffect>(true)) {
        effect->normal = normal;
        if (surface) effect->color = glm::vec4(glm::mix(glm::vec3(surface->color), kDust, kDustShare), effect->color.a);
        effect->size *= growth;
        effect->speed *= growth;
        effect->spotLifetime = std::max(markLifetime, 0.0f);
        effect->spotLift = MarkLift(distance);
    }
    if (SceneObject* holder = Holder(hit.transform)) fx->Reparent(holder, true);

    // The oldest mark gives way once there are too many.
    GetMarkCount();
    while (!marks.empty() && int(marks.size()) >= std::max(maxMarks, 1)) {
        if (SceneObject* old = marks.front().Get()) Destroy(old);
        marks.pop_front();
    }
    marks.emplace_back(fx);
    return fx;
}

}  // namespace cw
