// The die game's frame while the die is thrown again and again, beside Bullet's own
// `stepSimulation` of the very same world making the same steps with the same throws. The engine's
// frame adds what the game needs on top of Bullet: the frame's phases, the colliders' sync before
// each step, the pose written back to the transforms, the game's rest test with its velocity log
// lines and the face reader's probe.
#include "activities/lessons/Lesson2_3_Dice.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/scene_data.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace {

using namespace engine;

// The die game as the sample's content builds it: a board scaled ten times, its floor, the die with
// its cube and six face triggers, the probe above it.
const char* const kContent = R"([
{"name": "Dice", "components": [{"type": "Lesson2_3_Dice", "canvasMain": "Dice/Main", "table": "Dice/Table",
  "dice": "Dice/Board/Die", "checker": "Dice/Probe", "F": 150, "Tx": 30, "Ty": 30, "Tz": 30,
  "resultText": ["Dice/Table/C1", "Dice/Table/C2", "Dice/Table/C3", "Dice/Table/C4", "Dice/Table/C5", "Dice/Table/C6"],
  "resultValue": [0, 0, 0, 0, 0, 0], "resultSumText": "Dice/Table/Sum", "isResetPosBeforeShake": true}],
 "children": [
  {"name": "Main"},
  {"name": "Table", "children": [
    {"name": "C1", "components": [{"type": "Text"}]}, {"name": "C2", "components": [{"type": "Text"}]},
    {"name": "C3", "components": [{"type": "Text"}]}, {"name": "C4", "components": [{"type": "Text"}]},
    {"name": "C5", "components": [{"type": "Text"}]}, {"name": "C6", "components": [{"type": "Text"}]},
    {"name": "Sum", "components": [{"type": "Text"}]}]},
  {"name": "Board", "transform": {"scale": [10, 10, 10]}, "children": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [10, 1, 10]}, "components": [{"type": "BoxCollider"}]},
    {"name": "Die", "transform": {"position": [0, 0.028, 0], "scale": [0.05, 0.05, 0.05]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}],
     "children": [
      {"name": "1", "tag": "Dice", "transform": {"position": [0, 0.51, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.9, 0.02, 0.9]}]},
      {"name": "2", "tag": "Dice", "transform": {"position": [0.51, 0, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.02, 0.9, 0.9]}]},
      {"name": "3", "tag": "Dice", "transform": {"position": [0, 0, 0.51]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.9, 0.9, 0.02]}]},
      {"name": "4", "tag": "Dice", "transform": {"position": [0, 0, -0.51]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.9, 0.9, 0.02]}]},
      {"name": "5", "tag": "Dice", "transform": {"position": [-0.51, 0, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.02, 0.9, 0.9]}]},
      {"name": "6", "tag": "Dice", "transform": {"position": [0, -0.51, 0]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.9, 0.02, 0.9]}]}]}]},
  {"name": "Probe", "components": [{"type": "CheckFace", "target": "Dice/Board/Die", "high": 2}]}]}
])";

// One engine with the game, at the app's default frame and step times.
struct DiceScene {
    Engine engine;
    vantrel::Lesson2_3_Dice* game = nullptr;
    Rigidbody* die = nullptr;

    DiceScene()
    {
        auto built = BuildObjects(Json::parse(kContent), "dice bench", nullptr);
        if (!built)
            throw std::runtime_error(built.error().message);
        engine.AdoptAll(std::move(*built));
        game = engine.Find("Dice")->GetComponent<vantrel::Lesson2_3_Dice>();
        die = engine.Find("Die")->GetComponent<Rigidbody>();
        // Frames until the first fixed step, where the die joins Bullet's world.
        while (!die->bullet().isInWorld())
            (void)engine.Step();
    }
};

// Frames of the game: a new throw as soon as the last one has been counted.
void BM_DiceFrame(benchmark::State& state)
{
    DiceScene scene;
    Random::Seed(1);
    double awake = 0;
    for (auto _ : state) {
        if (!scene.game->isShacking) {
            scene.game->ShakeDice();
        }
        (void)scene.engine.Step();
        awake += scene.die->IsSleeping() ? 0 : 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["awake"] = awake / static_cast<double>(state.iterations());
}

// Bullet alone on the same world: for each frame the same number of steps of 0.02 s, and a throw as
// the game makes it as soon as the die sleeps: back to its start (the game's content resets it) and
// the same force and torques on the die's Bullet body.
void BM_BulletStepSameWorld(benchmark::State& state)
{
    DiceScene scene;
    Random::Seed(1);
    btDiscreteDynamicsWorld& world = scene.engine.physics().bullet();
    btRigidBody& body = scene.die->bullet();
    const double frame = scene.engine.frameTime(), step = scene.engine.fixedTime();
    double accumulated = 0, awake = 0;
    for (auto _ : state) {
        if (!body.isActive()) {
            btTransform start = body.getWorldTransform();
            start.setOrigin(btVector3(0, 0.28f, 0));
            body.setWorldTransform(start);
            body.setInterpolationWorldTransform(start);
            body.activate(true);
            body.applyCentralForce(btVector3(0, scene.game->F, 0));
            const float x = Random::Range(-scene.game->Tx, scene.game->Tx);
            const float y = Random::Range(-scene.game->Ty, scene.game->Ty);
            const float z = Random::Range(-scene.game->Tz, scene.game->Tz);
            body.applyTorque(btVector3(x, y, z));
        }
        awake += body.isActive() ? 1 : 0;
        accumulated += frame;
        while (accumulated + 1e-9 >= step) {
            accumulated -= step;
            world.stepSimulation(static_cast<btScalar>(step), 0);
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["awake"] = awake / static_cast<double>(state.iterations());
}

BENCHMARK(BM_DiceFrame);
BENCHMARK(BM_BulletStepSameWorld);

} // namespace

BENCHMARK_MAIN();
