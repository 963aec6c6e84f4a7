// The frame loop with many objects, each carrying a component that works once per frame.
#include "platform/core/registry.hpp"
#include "platform/core/engine.hpp"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { transform().Rotate(engine::Vec3{0, 1, 0}, 1.0f); }
};

void BM_FrameLoop(benchmark::State& state)
{
    engine::Engine engine;
    int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine.CreateGameObject("Spinner " + std::to_string(i))->AddComponent<Spinner>();
    for (auto _ : state) {
        auto r = engine.Step();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
