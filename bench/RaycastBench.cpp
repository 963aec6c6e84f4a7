// A ray cast against 1,000 colliders through the engine's wrapper at its default settings (every
// query syncs what changed first, then casts), side by side with Bullet's own ray test on the same
// world with the same ray, the wrapper without the sync, the sync on its own, and a cast after one
// collider moved (the sync then looks for the changed colliders and moves that one): the differences
// are what the wrapper and the sync cost on top of Bullet.
#include "platform/engine/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace {

using namespace engine;

// 1,000 boxes, spheres and capsules on a 10 x 10 x 10 grid in front of the origin, some of them
// children of a turned parent, and rays from the origin through the grid.
struct Scene {
    Engine engine;
    std::vector<Ray> rays;

    Scene()
    {
        auto* group = engine.CreateGameObject("Group");
        group->transform().SetEulerAngles({0, 10, 0});
        for (int i = 0; i < 1000; ++i) {
            int x = i % 10, y = (i / 10) % 10, z = i / 100;
            Transform* parent = i % 4 == 0 ? &group->transform() : nullptr;
            auto* object = engine.CreateGameObject("Collider " + std::to_string(i), parent);
            object->transform().SetLocalPosition({(x - 4.5f) * 3, (y - 4.5f) * 3, 10 + z * 3.0f});
            if (i % 3 == 0)
                object->AddComponent<BoxCollider>();
            else if (i % 3 == 1)
                object->AddComponent<SphereCollider>();
            else
                object->AddComponent<CapsuleCollider>();
        }
        for (int i = 0; i < 64; ++i) {
            Vec3 target{(i % 8 - 3.5f) * 4, (i / 8 - 3.5f) * 4, 30};
            rays.push_back({{0, 0, 0}, target / target.Magnitude()});
        }
        Physics::SyncTransforms();
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

constexpr float kReach = 1000;

void BM_EngineRaycast(benchmark::State& state)
{
    Scene& scene = TheScene();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = Physics::Raycast(scene.rays[i++ % scene.rays.size()], kReach);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// The same without the sync before the query (`Physics::autoSyncTransforms` cleared): what the
// wrapper itself costs around Bullet's ray test.
void BM_EngineRaycastWithoutSync(benchmark::State& state)
{
    Scene& scene = TheScene();
    Physics::autoSyncTransforms = false;
    size_t i = 0;
    for (auto _ : state) {
        auto hit = Physics::Raycast(scene.rays[i++ % scene.rays.size()], kReach);
        benchmark::DoNotOptimize(hit);
    }
    Physics::autoSyncTransforms = true;
}

void BM_BulletRayTest(benchmark::State& state)
{
    Scene& scene = TheScene();
    btDiscreteDynamicsWorld& world = scene.engine.physics().bullet();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = scene.rays[i++ % scene.rays.size()];
        Vec3 end = ray.GetPoint(kReach);
        btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z), to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        hits += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_closestHitFraction);
    }
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_SyncTransformsUnchanged(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
        scene.engine.physics().SyncTransforms();
}

// One collider of the 1,000 moves a little before each cast, as a moving part does each frame.
void BM_EngineRaycastAfterAMove(benchmark::State& state)
{
    Scene& scene = TheScene();
    Transform& moving = scene.engine.Roots().back()->transform();
    const Vec3 home = moving.localPosition();
    size_t i = 0;
    for (auto _ : state) {
        moving.SetLocalPosition(home + Vec3{0, (i % 2) * 0.01f, 0});
        auto hit = Physics::Raycast(scene.rays[i++ % scene.rays.size()], kReach);
        benchmark::DoNotOptimize(hit);
    }
    moving.SetLocalPosition(home);
}

BENCHMARK(BM_EngineRaycast);
BENCHMARK(BM_EngineRaycastAfterAMove);
BENCHMARK(BM_EngineRaycastWithoutSync);
BENCHMARK(BM_BulletRayTest);
BENCHMARK(BM_SyncTransformsUnchanged);

} // namespace

BENCHMARK_MAIN();
