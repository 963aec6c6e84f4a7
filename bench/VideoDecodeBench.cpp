// The cost of the video player's output texture: decoding one picture of a sample video into RGBA
// (libavcodec, libswscale, the row flip), next to a plain copy of a picture of the same size.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCH=ON && cmake --build build-bench -j3
//   build-bench/bench/VideoDecodeBench
#include "platform/engine/engine.hpp"
#include "platform/media/video.hpp"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

using namespace engine;

namespace {

const std::filesystem::path sampleVideo =
    std::filesystem::path(VANTREL_SOURCE_DIR) / "sample/content/Math_M1/AR_M1_1/M1_1_Cube/VDO/cube_intro.mp4";

// A player of the sample video in `engine`, prepared; none, with the benchmark marked failed, when
// the video does not prepare.
VideoPlayer* PreparedPlayer(Engine& engine, benchmark::State& state)
{
    auto* player = engine.CreateGameObject("Screen")->AddComponent<VideoPlayer>();
    player->url = sampleVideo.string();
    player->Prepare();
    if (!engine.RunFrames(2).ok() || !player->isPrepared()) {
        state.SkipWithError("the sample video does not prepare");
        return nullptr;
    }
    return player;
}

// One picture each: the player moves on one frame and the texture is read, as a renderer showing a
// playing video reads it once per frame.
void BM_DecodeNextFrameIntoTexture(benchmark::State& state)
{
    Engine engine;
    VideoPlayer* player = PreparedPlayer(engine, state);
    if (!player)
        return;
    const auto& texture = player->texture();
    long long frame = 0;
    for (auto _ : state) {
        frame = (frame + 1) % player->frameCount();
        player->SetFrame(frame);
        benchmark::DoNotOptimize(texture->pixels().data());
    }
    state.counters["pixels"] = static_cast<double>(player->width() * player->height());
}
BENCHMARK(BM_DecodeNextFrameIntoTexture);

// A picture behind the current one: a seek to its key frame and a decode up to it.
void BM_DecodeAfterASeekBack(benchmark::State& state)
{
    Engine engine;
    VideoPlayer* player = PreparedPlayer(engine, state);
    if (!player)
        return;
    const auto& texture = player->texture();
    long long far = player->frameCount() - 1;
    bool end = false;
    for (auto _ : state) {
        // Each second pass goes back five pictures: a seek to the key frame before them and a
        // decode up to it; the other goes forward five, decoding on without a seek.
        player->SetFrame(end ? far : far - 5);
        end = !end;
        benchmark::DoNotOptimize(texture->pixels().data());
    }
}
BENCHMARK(BM_DecodeAfterASeekBack);

// The baseline: copying an RGBA picture of the sample video's size.
void BM_CopyRgbaPictureOfTheSameSize(benchmark::State& state)
{
    std::vector<unsigned char> from(96 * 54 * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyRgbaPictureOfTheSameSize);

} // namespace

BENCHMARK_MAIN();
