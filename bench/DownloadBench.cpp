// The up-to-date check of a volume: every content's bundle is present with the server's size, so one
// press of the download button runs all size checks (one blocking request each) in a single frame.
// One iteration is that frame. The content server is an httplib server on 127.0.0.1 in this process.
#include "content/LoadFile.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr size_t kBundleSize = 64 * 1024;

std::string ContentName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "c%03d", i);
    return name;
}

// Counts the check's verdicts, so that a run that did not find every bundle current is reported.
class UpdatedCounter : public engine::LogSink {
public:
    UpdatedCounter() { engine::Debug::AddSink(this); }
    ~UpdatedCounter() override { engine::Debug::RemoveSink(this); }
    void Write(const engine::LogEntry& entry) override
    {
        if (entry.text == "File Updated.")
            ++updated;
    }
    long long updated = 0;
};

void BM_UpToDateCheck(benchmark::State& state)
{
    const int contents = static_cast<int>(state.range(0));
    const std::string body(kBundleSize, 'b');

    httplib::Server server;
    server.Get("/content/(.*)", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const fs::path dataRoot = fs::temp_directory_path() / ("vantrel-bench-" + std::to_string(std::random_device{}()));
    {
        engine::EngineOptions options;
        options.dataRoot = dataRoot;
        engine::Engine engine(options);
        auto* volume = engine.CreateGameObject("Volume")->AddComponent<vantrel::LoadFile>();
        volume->urlPath = "http://127.0.0.1:" + std::to_string(port) + "/content";
        volume->subjectPath = "bench";
        volume->folderPath = "check";
        for (int i = 0; i < contents; ++i) {
            const std::string name = ContentName(i);
            volume->listFileDownload.push_back({.contentName = name});
            const fs::path folder = dataRoot / "persistent" / "bench" / "check" / name;
            fs::create_directories(folder);
            std::ofstream(folder / (name + "_Android.bundle3d"), std::ios::binary) << body;
        }
        (void)engine.Step();

        UpdatedCounter counter;
        for (auto _ : state) {
            volume->LoadUpdate();
            volume->OnClick();
            // The run begins at the end of this frame and checks every content before the frame ends.
            (void)engine.Step();
        }
        (void)engine.Step();
        if (counter.updated != state.iterations() * contents)
            state.SkipWithError("not every bundle was found current");
        state.SetItemsProcessed(state.iterations() * contents);
        state.counters["checks_per_frame"] = contents;
    }
    server.stop();
    listener.join();
    std::error_code ec;
    fs::remove_all(dataRoot, ec);
}

} // namespace

BENCHMARK(BM_UpToDateCheck)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
