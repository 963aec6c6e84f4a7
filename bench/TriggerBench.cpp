// The trigger contact step on a dial: a ring of 480 trigger zones and two needles that turn over
// them, as the clock's step rings are laid out. The engine's contact step (sync the transforms,
// Bullet's collision pass, the touching pairs compared with the last step's, the reports delivered
// to a component on each needle) side by side with Bullet's own collision pass on the same world,
// given the same needle poses straight: the difference is what the contact step costs on top of
// Bullet.
#include "platform/engine/engine.hpp"
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/triggers.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

namespace {

using namespace engine;

constexpr int kZones = 480;
constexpr float kRadius = 5;
constexpr float kDegrees = 3.14159265f / 180;

// Counts the zones a needle enters.
class Crossings : public Component {
public:
    void OnTriggerEnter(Collider&) override { ++entered; }
    long long entered = 0;
};

struct Needle {
    Transform* pivot;
    Collider* collider;
    float length;
    float degreesPerStep;
};

struct Dial {
    Engine engine;
    Needle needles[2];
    float angle = 0;

    Dial()
    {
        // Zones as thin boxes around the dial, each a little narrower than its share of the ring so
        // that neighbours do not touch.
        for (int i = 0; i < kZones; ++i) {
            float a = 360.0f * i / kZones;
            auto* zone = engine.CreateGameObject("plus1 (" + std::to_string(i + 1) + ")");
            zone->transform().SetLocalPosition({kRadius * std::sin(a * kDegrees), kRadius * std::cos(a * kDegrees), 0});
            zone->transform().SetEulerAngles({0, 0, -a});
            auto* box = zone->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {0.04f, 0.6f, 0.2f};
        }
        // The minute needle turns a zone and a half a step, the hour needle a twelfth of that.
        const float perStep[2] = {1.125f, 1.125f / 12};
        const float lengths[2] = {5.2f, 4.9f};
        for (int n = 0; n < 2; ++n) {
            auto* pivot = engine.CreateGameObject(n == 0 ? "Minute" : "Hour");
            auto* needle = engine.CreateGameObject("Needle", &pivot->transform());
            needle->transform().SetLocalPosition({0, lengths[n] / 2, 0});
            auto* box = needle->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {0.02f, lengths[n], 0.1f};
            needle->AddComponent<Crossings>();
            needles[n] = {&pivot->transform(), box, lengths[n], perStep[n]};
        }
        Physics::SyncTransforms();
    }

    // The needles' next pose: turned about the dial's centre.
    void Turn()
    {
        angle += 1;
        for (Needle& needle : needles)
            needle.pivot->SetEulerAngles({0, 0, -angle * needle.degreesPerStep});
    }
    // The same pose given to Bullet straight, without the engine's transforms.
    void TurnBare()
    {
        angle += 1;
        for (Needle& needle : needles) {
            btQuaternion turn(btVector3(0, 0, 1), -angle * needle.degreesPerStep * kDegrees);
            btTransform pose(turn, quatRotate(turn, btVector3(0, needle.length / 2, 0)));
            btCollisionObject& object = needle.collider->bulletState().object;
            object.setWorldTransform(pose);
        }
    }
    long long entered() const
    {
        return needles[0].collider->GetComponent<Crossings>()->entered +
               needles[1].collider->GetComponent<Crossings>()->entered;
    }
};

Dial& TheDial()
{
    static Dial dial;
    return dial;
}

void BM_EngineTriggerStep(benchmark::State& state)
{
    Dial& dial = TheDial();
    TriggerContacts& contacts = dial.engine.physics().triggers();
    long long before = dial.entered();
    size_t touching = 0;
    for (auto _ : state) {
        dial.Turn();
        contacts.Step(0.02f);
        touching += contacts.touchingPairs();
    }
    state.counters["enters/step"] =
        static_cast<double>(dial.entered() - before) / static_cast<double>(state.iterations());
    state.counters["touching/step"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}

void BM_BulletCollisionPass(benchmark::State& state)
{
    Dial& dial = TheDial();
    btDiscreteDynamicsWorld& world = dial.engine.physics().bullet();
    for (auto _ : state) {
        dial.TurnBare();
        world.performDiscreteCollisionDetection();
        benchmark::DoNotOptimize(world.getDispatcher()->getNumManifolds());
    }
    state.counters["manifolds"] = world.getDispatcher()->getNumManifolds();
}

BENCHMARK(BM_EngineTriggerStep);
BENCHMARK(BM_BulletCollisionPass);
BENCHMARK(BM_EngineTriggerStep);
BENCHMARK(BM_BulletCollisionPass);

} // namespace

BENCHMARK_MAIN();
