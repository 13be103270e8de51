#include "engine/render/ImpactEffect.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(ImpactEffectTest, ThrowsFragmentsOffTheSurfaceFadesThemAndDestroysItselfAfterItsLifetime) {
    World world;
    SceneObject* hit = world.CreateObject("Impact");
    hit->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto* effect = hit->AddComponent<ImpactEffect>();
    effect->normal = {0.0f, 0.0f, -2.0f};  // a wall facing the shooter; not unit length on purpose
    effect->count = 6;
    const Ref<SceneObject> alive(hit);

    for (int i = 0; i < 12; ++i) world.Tick(1.0 / 60.0);  // 0.2 s
    ASSERT_TRUE(alive);
    const auto pieces = hit->FindAllInChildren<MeshRenderer>();
    ASSERT_EQ(pieces.size(), 7u);  // six fragments and the spot
    int thrownOut = 0;
    for (const MeshRenderer* r : pieces) {
        EXPECT_LT(r->color.a, 1.0f);
        EXPECT_GT(r->color.a, 0.0f);
        const glm::vec3 offset = r->GetTransform().GetPosition() - glm::vec3(1.0f, 2.0f, 3.0f);
        if (r->mesh == MeshShape::Cube && offset.z < -0.1f) ++thrownOut;
        if (r->mesh == MeshShape::Quad) {
            EXPECT_NEAR(offset.z, -0.01f, 1e-3f);  // the spot, just off the wall
        }
    }
    EXPECT_EQ(thrownOut, 6);

    for (int i = 0; i < 24; ++i) world.Tick(1.0 / 60.0);  // 0.6 s in all
    EXPECT_FALSE(alive);
}

// A mark on the scenery outlasts its puff: the fragments go with the burst, the spot stays
// whole until its last second, fades through it, and then the effect is gone.
TEST(ImpactEffectTest, ASpotOfItsOwnLifeOutlastsTheBurstAndStandsOffTheSurfaceAsAsked) {
    World world;
    SceneObject* hit = world.CreateObject("Impact");
    auto* effect = hit->AddComponent<ImpactEffect>();
    effect->normal = {0.0f, 1.0f, 0.0f};
    effect->lifetime = 0.5f;
    effect->spotLifetime = 3.0f;
    effect->spotLift = 0.2f;
    const Ref<SceneObject> alive(hit);
    const auto spot = [&]() -> MeshRenderer* {
        for (MeshRenderer* r : hit->FindAllInChildren<MeshRenderer>())
            if (r->mesh == MeshShape::Quad) return r;
        return nullptr;
    };

    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);  // 1 s: the burst is over
    ASSERT_TRUE(alive);
    ASSERT_EQ(hit->FindAllInChildren<MeshRenderer>().size(), 1u) << "only the spot is left";
    ASSERT_NE(spot(), nullptr);
    EXPECT_FLOAT_EQ(spot()->color.a, 1.0f);
    EXPECT_NEAR(spot()->GetTransform().GetPosition().y, 0.2f, 1e-4f);

    for (int i = 0; i < 90; ++i) world.Tick(1.0 / 60.0);  // 2.5 s: in its last second
    ASSERT_TRUE(alive);
    EXPECT_GT(spot()->color.a, 0.0f);
    EXPECT_LT(spot()->color.a, 0.9f);

    for (int i = 0; i < 40; ++i) world.Tick(1.0 / 60.0);
    EXPECT_FALSE(alive);
}

TEST(ImpactEffectTest, FollowsGameTimeSoItHoldsWhilePaused) {
    World world;
    SceneObject* hit = world.CreateObject("Impact");
    hit->AddComponent<ImpactEffect>();
    const Ref<SceneObject> alive(hit);
    world.GetTime().timeScale = 0.0f;
    // A full second of real time, longer than the effect lives when time runs.
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    EXPECT_TRUE(alive);
    world.GetTime().timeScale = 1.0f;
    for (int i = 0; i < 40; ++i) world.Tick(1.0 / 60.0);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace cw
