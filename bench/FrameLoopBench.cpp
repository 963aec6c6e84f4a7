// The frame loop with many objects, each carrying a component that works once per frame, side by side
// with a bare loop that makes the same virtual call on the same components: the difference is what
// the engine's frame costs on top of the work itself.
#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { transform().Rotate(engine::Vec3{0, 1, 0}, 1.0f); }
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

} // namespace

BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
