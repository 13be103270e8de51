// Ray casts through PhysicsWorld against Bullet's own btCollisionWorld::rayTest on the same
// 10,000-collider world, to keep the handle layer's cost close to Bullet's.
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <random>
#include <vector>
#include <glm/gtc/quaternion.hpp>

namespace {

constexpr int kGrid = 100;  // 100 x 100 colliders
constexpr float kSpacing = 3.0f;
constexpr int kRayCount = 4096;

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
};

// Boxes, spheres and capsules in a grid on the ground, turned and sized at random, and a fixed
// set of rays shot from above down into it at a slant, as aim and line-of-sight checks would.
struct Scene {
    cw::PhysicsWorld world;
    std::vector<cw::ColliderId> ids;
    std::vector<Ray> rays;

    Scene() {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int z = 0; z < kGrid; ++z) {
            for (int x = 0; x < kGrid; ++x) {
                const int i = z * kGrid + x;
                const float size = 0.4f + 0.6f * unit(rng);
                cw::ColliderId id;
                if (i % 3 == 0) id = world.AddBox(glm::vec3(size, size * 1.5f, size * 0.7f), std::uint64_t(i));
                else if (i % 3 == 1) id = world.AddSphere(size, std::uint64_t(i));
                else id = world.AddCapsule(size * 0.5f, size * 3.0f, cw::Axis::Y, std::uint64_t(i));
                const glm::quat rotation = glm::angleAxis(unit(rng) * 6.2831853f, glm::normalize(glm::vec3(unit(rng), 1.0f, unit(rng))));
                world.SetPose(id, glm::vec3(x * kSpacing, size, z * kSpacing), rotation);
                ids.push_back(id);
            }
        }
        world.OptimizeBroadphase();
        const float extent = kGrid * kSpacing;
        for (int i = 0; i < kRayCount; ++i) {
            const glm::vec3 origin(unit(rng) * extent, 2.0f + unit(rng) * 20.0f, unit(rng) * extent);
            const glm::vec3 direction(unit(rng) - 0.5f, -1.0f, unit(rng) - 0.5f);
            rays.push_back({origin, direction, 60.0f});
        }
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_PhysicsWorldRaycast(benchmark::State& state) {
    Scene& scene = TheScene();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = scene.rays[i++ % kRayCount];
        const auto hit = scene.world.CastRay(ray.origin, ray.direction, ray.length, cw::Layers::kEverything);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_PhysicsWorldRaycast);

// Bullet's rayTest with the ray flags PhysicsWorld uses (GJK for exact points and normals) and
// with Bullet's default (faster, less exact), so both costs are on the page.
void BulletRayTest(benchmark::State& state, unsigned flags) {
    Scene& scene = TheScene();
    scene.world.SyncBroadphase();
    btCollisionWorld& bullet = scene.world.GetBulletWorld();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = scene.rays[i++ % kRayCount];
        const glm::vec3 dir = glm::normalize(ray.direction);
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const btVector3 to = from + btVector3(dir.x, dir.y, dir.z) * ray.length;
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_flags = flags;
        bullet.rayTest(from, to, callback);
        hits += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}

void BM_BulletRayTest(benchmark::State& state) {
    BulletRayTest(state, btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest);
}
BENCHMARK(BM_BulletRayTest);

void BM_BulletRayTestDefaultFlags(benchmark::State& state) { BulletRayTest(state, 0); }
BENCHMARK(BM_BulletRayTestDefaultFlags);

// A frame's worth of moving colliders before each ray: the dirty set is brought up to date.
void BM_PhysicsWorldRaycastAfterMoves(benchmark::State& state) {
    Scene& scene = TheScene();
    const int moved = int(state.range(0));
    std::size_t i = 0, frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int m = 0; m < moved; ++m) {
            const std::size_t k = (frame * 7919 + std::size_t(m) * 104729) % scene.ids.size();
            const float x = float(k % kGrid) * kSpacing, z = float(k / kGrid) * kSpacing;
            scene.world.SetPose(scene.ids[k], glm::vec3(x + 0.01f * float(frame % 10), 0.8f, z));
        }
        const Ray& ray = scene.rays[i++ % kRayCount];
        benchmark::DoNotOptimize(scene.world.CastRay(ray.origin, ray.direction, ray.length, cw::Layers::kEverything));
    }
}
BENCHMARK(BM_PhysicsWorldRaycastAfterMoves)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
