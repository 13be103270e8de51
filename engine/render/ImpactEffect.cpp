#include "engine/render/ImpactEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace cw {
namespace {

constexpr float kGravity = 9.81f;

// Falls back to straight up when the vector is too short to divide by its length, such as an unset
// (0, 0, 0).
glm::vec3 SafeNormal(const glm::vec3& n) {
    const float length = glm::length(n);
    return length > 1e-4f ? n / length : glm::vec3(0, 1, 0);
}

}  // namespace

// Designer fields: color ([0.45, 0.4, 0.35, 1]), normal ([0, 1, 0]), size (0.06 m), count (8),
// speed (2.5 m/s), lifetime (0.5 s), decal (true), spotLifetime (0: as the fragments), spotLift
// (0.01 m).
void ImpactEffect::Register(TypeBuilder<ImpactEffect>& t) {
    t.Field("color", &ImpactEffect::color, FieldMode::Designer);
    t.Field("normal", &ImpactEffect::normal, FieldMode::Designer);
    t.Field("size", &ImpactEffect::size, FieldMode::Designer);
    t.Field("count", &ImpactEffect::count, FieldMode::Designer);
    t.Field("speed", &ImpactEffect::speed, FieldMode::Designer);
    t.Field("lifetime", &ImpactEffect::lifetime, FieldMode::Designer);
    t.Field("decal", &ImpactEffect::decal, FieldMode::Designer);
    t.Field("spotLifetime", &ImpactEffect::spotLifetime, FieldMode::Designer);
    t.Field("spotLift", &ImpactEffect::spotLift, FieldMode::Designer);
}
CW_REGISTER_TYPE(ImpactEffect)

void ImpactEffect::OnFirstFrame() {
    World& world = World::Current();
    SceneObject& self = GetSceneObject();
    const glm::vec3 n = SafeNormal(normal);
    // Two axes across the surface, to spread the fragments in a cone around the normal.
    const glm::vec3 side = glm::normalize(glm::cross(n, std::abs(n.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 across = glm::cross(n, side);
    const int pieces = std::clamp(count, 0, 64);
    for (int i = 0; i < pieces; ++i) {
        // A golden-angle spiral gives an even spread without a random source, so runs repeat.
        const float turn = float(i) * 2.39996323f;
        const float tilt = 0.25f + 0.55f * (float(i) + 0.5f) / float(std::max(pieces, 1));
        const glm::vec3 direction = glm::normalize(n + std::tan(tilt) * (std::cos(turn) * side + std::sin(turn) * across));
        SceneObject* piece = world.CreateObject("Fragment" + std::to_string(i), &self);
        auto* r = piece->AddComponent<MeshRenderer>();
        r->mesh = MeshShape::Cube;
        r->color = color;
        r->castShadows = false;
        fragments.push_back({r, direction * speed * (0.7f + 0.3f * float((i * 7) % 5) / 4.0f)});
    }
    if (decal) {
        SceneObject* mark = world.CreateObject("Spot", &self);
        Transform& t = mark->GetTransform();
        t.SetPosition(self.GetTransform().GetPosition() + n * std::max(spotLift, 0.0f));
        // The quad shows its face along its -Z: turn that side out of the surface.
        t.LookAt(t.GetPosition() - n, std::abs(n.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1));
        t.SetLocalScale(glm::vec3(size * 2.5f));
        auto* r = mark->AddComponent<MeshRenderer>();
        r->mesh = MeshShape::Quad;
        r->color = glm::vec4(glm::vec3(color) * 0.3f, color.a);
        r->castShadows = false;
        spot = r;
    }
    Place(0.0f);
}

void ImpactEffect::Place(float progress) {
    const glm::vec3 origin = GetTransform().GetPosition();
    const float fade = std::clamp(1.0f - progress, 0.0f, 1.0f);
    for (const Fragment& f : fragments) {
        MeshRenderer* r = f.renderer.Get();
        if (!r) continue;
        Transform& t = r->GetTransform();
        t.SetPosition(origin + f.velocity * age + glm::vec3(0, -0.5f * kGravity * age * age, 0));
        t.SetLocalScale(glm::vec3(size * (0.4f + 0.6f * fade)));
        r->color.a = color.a * fade;
    }
    if (MeshRenderer* r = spot.Get()) {
        // A spot of its own life fades over its last second; otherwise it fades with the burst.
        const float spotFade = spotLifetime > 0.0f ? std::clamp(spotLifetime - age, 0.0f, 1.0f) : std::min(1.0f, fade * 1.5f);
        r->color.a = color.a * spotFade;
    }
}

float ImpactEffect::GetLifespan() const { return std::max(lifetime, spotLifetime); }

void ImpactEffect::OnFrame() {
    age += Time::DeltaTime();
    Place(GetProgress());
    // The burst is over: its pieces go, and the spot alone stays for the rest of its life.
    if (age >= lifetime && !fragments.empty()) {
        for (const Fragment& f : fragments)
            if (MeshRenderer* r = f.renderer.Get()) Destroy(&r->GetSceneObject());
        fragments.clear();
    }
    if (age >= GetLifespan()) Destroy(&GetSceneObject());
}

}  // namespace cw
