// Drawing the sample's AR screen: a full 1080 x 1920 frame of the grade 1, volume 1 scene (its Thai
// labels and title on the canvases, three contents loaded from their bundles, one locked):
//   - a frame stepped and drawn (rasterised, as a capture reads it);
//   - the drawn frame encoded to PNG, and the two together (what `capture` does);
//   - ImageMagick's `convert` encoding the same raw RGBA pixels to PNG, as a separate process
//     (the process start counts: a capture is one encode);
//   - a headless frame that nobody reads, which the renderer must leave as cheap as it was: beside
//     it, the drawing phase's own share (marking the frame drawn) alone.
// CAPTURE_BENCH_FRAME=FILE writes the drawn frame to FILE.
#include "SampleArScene.hpp"
#include "ar/SystemLock.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/software_renderer.hpp"
#include "platform/tracking/tracking.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace engine;

using bench::Check;

// The three contents loaded, the clock locked, on a portrait 1080 x 1920 screen.
class ArScene : public bench::SampleArScene {
public:
    ArScene() : SampleArScene({"MarkerCube", "MarkerCalendar", "MarkerClock"}, {{"screen", "1080x1920"}}) {}
};

void BM_DrawArFrame(benchmark::State& state)
{
    ArScene scene;
    for (auto _ : state) {
        scene.Step();
        benchmark::DoNotOptimize(scene.engine().renderer().ScreenPixels().pixels().data());
    }
    state.SetLabel("1080x1920, stepped and rasterised");
}

void BM_EncodeArFramePng(benchmark::State& state)
{
    ArScene scene;
    scene.Step();
    const Texture2D& screen = scene.engine().renderer().ScreenPixels();
    size_t bytes = 0;
    for (auto _ : state) {
        auto png = screen.EncodeToPNG();
        Check(png.ok(), "the PNG was not written");
        bytes = png->size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    state.SetLabel("libpng, in process");
    // CAPTURE_BENCH_FRAME=FILE keeps the frame, to look at what was measured.
    if (const char* keep = std::getenv("CAPTURE_BENCH_FRAME")) {
        auto png = screen.EncodeToPNG();
        std::ofstream(keep, std::ios::binary) << *png;
    }
}

void BM_DrawAndCaptureArFrame(benchmark::State& state)
{
    ArScene scene;
    for (auto _ : state) {
        scene.Step();
        auto png = scene.engine().renderer().ScreenPixels().EncodeToPNG();
        Check(png.ok(), "the PNG was not written");
        benchmark::DoNotOptimize(png->data());
    }
    state.SetLabel("step + rasterise + PNG");
}

void BM_ConvertEncodesSamePixels(benchmark::State& state)
{
    ArScene scene;
    scene.Step();
    const Texture2D& screen = scene.engine().renderer().ScreenPixels();
    fs::path raw = scene.dataRoot() / "frame.rgba", png = scene.dataRoot() / "frame.png";
    {
        // The same pixels, top row first as a raw file is read.
        std::ofstream out(raw, std::ios::binary);
        const auto& pixels = screen.pixels();
        for (int y = screen.height() - 1; y >= 0; --y)
            out.write(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y) * screen.width() * 4]),
                      static_cast<std::streamsize>(screen.width()) * 4);
    }
    std::string command = "convert -size 1080x1920 -depth 8 rgba:'" + raw.string() + "' '" + png.string() + "'";
    for (auto _ : state)
        Check(std::system(command.c_str()) == 0, "convert failed (install imagemagick)");
    std::error_code ec;
    state.counters["png_bytes"] = static_cast<double>(fs::file_size(png, ec));
    state.SetLabel("ImageMagick convert, a process per encode");
}

void BM_HeadlessArFrameUnread(benchmark::State& state)
{
    ArScene scene;
    long long before = scene.engine().renderer().rasterisations();
    for (auto _ : state)
        scene.Step();
    Check(scene.engine().renderer().rasterisations() == before, "an unread frame was rasterised");
    state.SetLabel("frames nobody reads");
}

void BM_MarkFrameDrawn(benchmark::State& state)
{
    SoftwareRenderer renderer;
    long long frame = 0;
    for (auto _ : state) {
        renderer.MarkDrawn(++frame);
        benchmark::DoNotOptimize(renderer.drawnFrame());
    }
    state.SetLabel("the renderer's share of an unread frame");
}

} // namespace

BENCHMARK(BM_DrawArFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeArFramePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAndCaptureArFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertEncodesSamePixels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessArFrameUnread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkFrameDrawn)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
