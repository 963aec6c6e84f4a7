// The sample clock's frame on the AR screen, locked: both needles turning (the minute needle by its
// turn request, the hour needle a step every frame) with the dial's 480 zones all armed, beside the
// same content with those zones hidden. The difference is what 480 armed trigger zones cost the
// frame; it should stay within half again the frame without them.
#include "activities/clock/RotateFollow.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "ar/ObjectManagerVDO.hpp"

#include "SampleArScene.hpp"

#include <benchmark/benchmark.h>

namespace {

void Frames(benchmark::State& state, bool armed)
{
    bench::SampleArScene scene({"MarkerClock"});
    engine::GameObject* content = scene.engine().Find("MarkerClock")->GetComponent<vantrel::ObjectManagerVDO>()->content.Get();
    bench::Check(content != nullptr, "the clock did not load");
    engine::Transform* ring = content->transform().Find("Dial/Ring");
    bench::Check(ring != nullptr, "the clock has no dial ring");
    for (int i = 0; i < ring->childCount(); ++i)
        ring->GetChild(i)->gameObject().SetActive(armed);
    scene.Step();
    for (auto _ : state) {
        vantrel::RotateFollow::plus = true;
        vantrel::ScriptRotateneedleShort::plus = true;
        scene.Step();
    }
    state.counters["zones"] = armed ? ring->childCount() : 0;
}

void BM_ClockFrameZonesArmed(benchmark::State& state) { Frames(state, true); }
void BM_ClockFrameZonesHidden(benchmark::State& state) { Frames(state, false); }

} // namespace

BENCHMARK(BM_ClockFrameZonesArmed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockFrameZonesHidden)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
