// The frame loop with many objects, each carrying a component that works once per frame, side by side
// with a bare loop that makes the same virtual call on the same components, and with a plain loop
// that does the same quaternion turn on an array of rotations without the engine at all: the first
// difference is what the frame's dispatch costs, the second what the engine costs on top of the work.
#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Turns by its own speed, a field as in any component, so that the turn is worked out every frame
// (a constant angle would let the compiler work it out once).
class Spinner : public engine::Component {
public:
    float degreesPerFrame = 1.0f;
    void Update() override { transform().Rotate(engine::Vec3{0, 1, 0}, degreesPerFrame); }
};

std::vector<engine::Component*> MakeSpinners(engine::Engine& engine, int count)
{
    std::vector<engine::Component*> spinners;
    for (int i = 0; i < count; ++i)
        spinners.push_back(engine.CreateGameObject("Spinner " + std::to_string(i))->AddComponent<Spinner>());
    return spinners;
}

void BM_FrameLoop(benchmark::State& state)
{
    engine::Engine engine;
    int count = static_cast<int>(state.range(0));
    MakeSpinners(engine, count);
    for (auto _ : state) {
        auto r = engine.Step();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The same per-object work without the engine: a plain list of the components, one virtual call each.
void BM_BareLoop(benchmark::State& state)
{
    engine::Engine engine;
    int count = static_cast<int>(state.range(0));
    std::vector<engine::Component*> spinners = MakeSpinners(engine, count);
    for (auto _ : state) {
        for (engine::Component* c : spinners)
            c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The work itself: each rotation turned by its own angle about y on its own axes (the rotation
// times the turn, the turn built from the angle and the axis each time, as the spinner does),
// written out by hand over a plain array.
void BM_PlainQuaternionLoop(benchmark::State& state)
{
    struct Rotation {
        float x = 0, y = 0, z = 0, w = 1;
        float degrees = 1.0f;
    };
    std::vector<Rotation> rotations(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (Rotation& q : rotations) {
            float degrees = q.degrees;
            float ax = 0, ay = 1, az = 0;
            float length = std::sqrt(ax * ax + ay * ay + az * az);
            float half = degrees * (3.14159265358979323846f / 180.0f) * 0.5f;
            float s = std::sin(half);
            float tx = ax / length * s, ty = ay / length * s, tz = az / length * s, tw = std::cos(half);
            q = {q.w * tx + q.x * tw + q.y * tz - q.z * ty, q.w * ty - q.x * tz + q.y * tw + q.z * tx,
                 q.w * tz + q.x * ty - q.y * tx + q.z * tw, q.w * tw - q.x * tx - q.y * ty - q.z * tz, degrees};
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainQuaternionLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
