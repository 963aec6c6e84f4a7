// The cost per frame of 100 callout labels that each cast their visibility ray, side by side with
// 100 of Bullet's own ray tests along the same rays in the same world (the baseline without the
// engine), 100 casts through the engine's wrapper, the labels' step after one part moved (as a
// frame that moves something has its first ray sync), and whole frames of the same labels with and
// without their rays (so that the difference is what the rays cost inside a frame).
//
// The world: the hub's camera at the origin, 100 labelled parts (small boxes) on a 10 x 10 grid 20
// ahead, every third one behind a wall box of its own, and 300 more boxes scattered behind them.
#include "ar/SystemLock.hpp"
#include "media/InteractiveLabel.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace {

using namespace engine;
using vantrel::InteractiveLabel;

struct Scene {
    Engine engine;
    Camera* camera = nullptr;
    std::vector<InteractiveLabel*> labels;
    std::vector<Ray> rays;

    Scene()
    {
        camera = engine.CreateGameObject("ARCamera")->AddComponent<Camera>();
        auto* hub = engine.CreateGameObject("SystemLock")->AddComponent<vantrel::SystemLock>();
        hub->arCam = camera;
        hub->mainCam = camera;
        for (int i = 0; i < 100; ++i) {
            float x = (i % 10 - 4.5f) * 1.5f, y = (i / 10 - 4.5f) * 2.5f;
            auto* part = engine.CreateGameObject("Part " + std::to_string(i));
            part->transform().SetLocalPosition({x, y, 20});
            part->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
            auto* label = part->AddComponent<InteractiveLabel>();
            label->text = "Part " + std::to_string(i);
            labels.push_back(label);
            if (i % 3 == 0) {
                auto* wall = engine.CreateGameObject("Wall " + std::to_string(i));
                wall->transform().SetLocalPosition({x, y, 15});
                wall->AddComponent<BoxCollider>();
            }
        }
        for (int i = 0; i < 300; ++i) {
            auto* back = engine.CreateGameObject("Back " + std::to_string(i));
            back->transform().SetLocalPosition({(i % 20 - 9.5f) * 1.2f, (i / 20 - 7) * 1.8f, 25.0f + i % 7});
            back->AddComponent<SphereCollider>();
        }
        for (InteractiveLabel* label : labels)
            rays.push_back(camera->ScreenPointToRay(camera->WorldToScreenPoint(label->transform().position())));
        (void)engine.Step();
    }

    void SeeObject(bool on)
    {
        for (InteractiveLabel* label : labels)
            label->showLabelWhenYouSeeObject = on;
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The labels' per-frame step on its own: each label projects its part and casts its ray.
void BM_100LabelVisibilityRays(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.SeeObject(true);
    for (auto _ : state)
        for (InteractiveLabel* label : scene.labels)
            label->Update();
    int shown = 0;
    for (InteractiveLabel* label : scene.labels)
        shown += label->shown();
    state.counters["shown"] = shown;
}

// 100 casts through the engine's wrapper along the same rays, as far, into the same layers.
void BM_100BareRaycasts(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
        for (const Ray& ray : scene.rays) {
            auto hit = Physics::Raycast(ray, 100000);
            benchmark::DoNotOptimize(hit);
        }
}

// The baseline without the engine: Bullet's ray test along the same rays, as far.
void BM_100BulletRayTests(benchmark::State& state)
{
    Scene& scene = TheScene();
    btDiscreteDynamicsWorld& world = scene.engine.physics().bullet();
    for (auto _ : state)
        for (const Ray& ray : scene.rays) {
            Vec3 end = ray.GetPoint(100000);
            btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z), to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            world.rayTest(from, to, callback);
            benchmark::DoNotOptimize(callback.m_closestHitFraction);
        }
}

// The labels' step when one of the 400 boxes moved since the last frame's rays.
void BM_100LabelVisibilityRaysAfterAMove(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.SeeObject(true);
    Transform& moving = scene.engine.Roots().back()->transform();
    const Vec3 home = moving.localPosition();
    size_t i = 0;
    for (auto _ : state) {
        moving.SetLocalPosition(home + Vec3{0, (i++ % 2) * 0.01f, 0});
        for (InteractiveLabel* label : scene.labels)
            label->Update();
    }
    moving.SetLocalPosition(home);
}

// Whole frames (the labels placed and drawn in the GUI pass) with and without the rays.
void BM_FrameWith100LabelsCastingRays(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.SeeObject(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.engine.Step());
}

void BM_FrameWith100LabelsWithoutRays(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.SeeObject(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.engine.Step());
}

BENCHMARK(BM_100LabelVisibilityRays);
BENCHMARK(BM_100LabelVisibilityRaysAfterAMove);
BENCHMARK(BM_100BulletRayTests);
BENCHMARK(BM_100BareRaycasts);
BENCHMARK(BM_FrameWith100LabelsCastingRays);
BENCHMARK(BM_FrameWith100LabelsWithoutRays);

} // namespace

BENCHMARK_MAIN();
