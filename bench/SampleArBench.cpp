// The AR screen of the sample, headless (nothing is drawn):
//   - frames of the grade 1, volume 1 scene with its three contents loaded from their bundles and
//     one of them locked, beside frames of an engine with no objects at all;
//   - the opening of a 50 MB content bundle (made in a temporary folder when the benchmark starts),
//     in slices of 4 MiB a frame as the app reads it and in one slice, beside reading the same file
//     into memory in this process and beside `cat FILE > /dev/null` as a separate process. The file
//     is in the page cache for all of them.
#include "SampleArScene.hpp"
#include "ar/SystemLock.hpp"
#include "platform/bundle/bundle.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/media/media_player.hpp"
#include "platform/media/video.hpp"
#include "platform/tracking/tracking.hpp"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

using bench::Check;
using bench::TempFolder;
using ArScene = bench::SampleArScene;

// ---- Frames of the AR scene ---------------------------------------------------------------------

void BM_SampleArSceneFrame(benchmark::State& state)
{
    // The cube and the calendar are shown on their markers; the clock locks itself when shown.
    ArScene scene({"MarkerCube", "MarkerCalendar", "MarkerClock"});
    Check(vantrel::SystemLock::isLock && vantrel::SystemLock::tempLock, "the clock did not lock");
    for (auto _ : state) {
        auto r = scene.engine().Step();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames; 3 contents loaded, 1 locked");
}

// The contents playing: the cube's template manager (animator, video, split sound), the shapes
// (their animator), the net (two animators and a video) and the media groups placed in the scene
// (clip animation, video players and voice), all on their markers. Video frames are not decoded:
// nothing reads the output textures.
void BM_SampleArSceneFramePlaying(benchmark::State& state)
{
    const std::vector<std::string> markers{"MarkerCube", "MarkerShapes", "MarkerNet", "MarkerGroups"};
    ArScene scene(markers);
    for (int i = 0; i < 5; ++i)
        scene.Step();
    // The sample's videos last a few seconds of engine time; looping keeps them advancing through
    // every measured frame instead of ending after the first few hundred.
    auto players = [&] {
        std::vector<VideoPlayer*> videos;
        std::vector<MediaPlayer*> media;
        for (const std::string& marker : markers) {
            for (auto* v : scene.engine().Find(marker)->GetComponentsInChildren<VideoPlayer>(true))
                videos.push_back(v);
            for (auto* m : scene.engine().Find(marker)->GetComponentsInChildren<MediaPlayer>(true))
                media.push_back(m);
        }
        return std::pair{videos, media};
    };
    auto [videos, media] = players();
    for (VideoPlayer* v : videos)
        v->isLooping = true;
    for (MediaPlayer* m : media)
        m->loop = true;
    for (auto _ : state) {
        auto r = scene.engine().Step();
        benchmark::DoNotOptimize(r);
    }
    int playing = 0;
    for (VideoPlayer* v : videos)
        playing += v->isPlaying();
    for (MediaPlayer* m : media)
        playing += m->IsPlaying();
    state.counters["videos_playing"] = playing;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames; 4 contents playing");
}

void BM_EmptyEngineFrame(benchmark::State& state)
{
    Engine engine;
    for (auto _ : state) {
        auto r = engine.Step();
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames; no objects");
}

// ---- Opening a 50 MB bundle ----------------------------------------------------------------------

constexpr size_t kBundleBytes = 50u * 1000u * 1000u;

// A bundle of about 50 MB: a manifest, one small template and one large stored (uncompressed)
// asset of random bytes, as a content with a long sound would be.
class BigBundle {
public:
    BigBundle()
    {
        folder_ = TempFolder("vantrel-bench-bundle");
        file_ = folder_ / "Big_Android.bundle3d";
        std::mt19937_64 random(8);
        noise_.resize(kBundleBytes - 4096);
        for (size_t i = 0; i + 8 <= noise_.size(); i += 8) {
            uint64_t v = random();
            std::memcpy(noise_.data() + i, &v, 8);
        }
        int error = 0;
        zip_t* zip = zip_open(file_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        Check(zip != nullptr, "cannot make the bundle");
        Add(zip, "bundle.json", manifest_, true);
        Add(zip, "templates/Big.json", template_, true);
        Add(zip, "audio/noise.bin", std::string_view(noise_.data(), noise_.size()), false);
        Check(zip_close(zip) == 0, "cannot write the bundle");
        size_ = fs::file_size(file_);
    }
    ~BigBundle()
    {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& file() const { return file_; }
    uint64_t size() const { return size_; }

private:
    static void Add(zip_t* zip, const char* name, std::string_view bytes, bool compress)
    {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
        Check(index >= 0, std::string("cannot add ") + name);
        if (!compress)
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }

    fs::path folder_;
    fs::path file_;
    uint64_t size_ = 0;
    std::string manifest_ = R"({"format": 1, "templates": {"Big": "templates/Big.json"}, "assets": ["audio/noise.bin"]})";
    std::string template_ = R"({"name": "Big", "components": [{"type": "MultimediaManager"}]})";
    std::string noise_;
};

BigBundle& TheBigBundle()
{
    static BigBundle bundle;
    return bundle;
}

void BM_BundleOpen(benchmark::State& state)
{
    const BigBundle& bundle = TheBigBundle();
    EngineOptions options;
    options.settings = {{"bundle.slice", std::to_string(state.range(0))}};
    Engine engine(options);
    long frames = 0;
    for (auto _ : state) {
        auto open = AssetBundle::LoadFromFileAsync(bundle.file().string());
        while (!open->isDone()) {
            Check(engine.Step().ok(), "a frame failed");
            ++frames;
        }
        Check(open->assetBundle() != nullptr, "the bundle did not open");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.size()));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

// The same bytes into memory in this process, in one read: the floor of any opening.
void BM_ReadFileIntoMemory(benchmark::State& state)
{
    const BigBundle& bundle = TheBigBundle();
    for (auto _ : state) {
        std::ifstream in(bundle.file(), std::ios::binary);
        std::vector<char> data(bundle.size());
        in.read(data.data(), static_cast<std::streamsize>(data.size()));
        Check(static_cast<uint64_t>(in.gcount()) == bundle.size(), "short read");
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.size()));
}

// `cat FILE > /dev/null`, a process of its own, as a person would time reading the file.
void BM_CatFile(benchmark::State& state)
{
    const BigBundle& bundle = TheBigBundle();
    const std::string command = "cat '" + bundle.file().string() + "' > /dev/null";
    for (auto _ : state)
        Check(std::system(command.c_str()) == 0, "cat failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bundle.size()));
}

} // namespace

BENCHMARK(BM_SampleArSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SampleArSceneFramePlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleOpen)
    ->ArgName("slice")
    ->Arg(4 << 20)
    ->Arg(64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CatFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
