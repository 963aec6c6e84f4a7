// One run of the volume downloader, for scripts/bench-download.sh: an engine with a one-content
// `LoadFile` on a fresh data root presses the download button and steps frames until the content
// is in the local store. It prints the bytes stored, the wall time of the run, the frames stepped and
// the process's peak resident memory, so that the script can put them beside `curl -o`.
//
//   DownloadRun --url http://127.0.0.1:PORT/content --data DIR [--subject S] [--folder F]
//               [--content NAME] [--fps N] [--timeout SECONDS]
//
// The server holds <url>/<subject>/<folder>/<content>/<content>_Android.bundle3d. Frames are stepped
// back to back by default; --fps paces them as a phone's display would.
#include "content/LoadFile.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Shows the run's error lines; the rest of the log is the download's normal chatter.
class ErrorSink : public engine::LogSink {
public:
    ErrorSink() { engine::Debug::AddSink(this); }
    ~ErrorSink() override { engine::Debug::RemoveSink(this); }
    void Write(const engine::LogEntry& entry) override
    {
        if (entry.level == engine::LogLevel::Error || entry.text.starts_with("Error : "))
            std::fprintf(stderr, "%s\n", entry.text.c_str());
    }
};

int Usage()
{
    std::fprintf(stderr, "usage: DownloadRun --url BASE --data DIR [--subject S] [--folder F] [--content NAME] "
                         "[--fps N] [--timeout SECONDS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args = {
        {"--subject", "bench"}, {"--folder", "vol"}, {"--content", "big"}, {"--fps", "0"}, {"--timeout", "600"}};
    for (int i = 1; i + 1 < argc; i += 2)
        args[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !args.count("--url") || !args.count("--data"))
        return Usage();
    const double fps = std::stod(args["--fps"]);
    const double timeout = std::stod(args["--timeout"]);

    ErrorSink errors;
    engine::EngineOptions options;
    options.dataRoot = args["--data"];
    engine::Engine engine(options);

    auto* volume = engine.CreateGameObject("Volume")->AddComponent<vantrel::LoadFile>();
    volume->urlPath = args["--url"];
    volume->subjectPath = args["--subject"];
    volume->folderPath = args["--folder"];
    volume->listFileDownload.push_back({.contentName = args["--content"]});
    if (!engine.Step().ok())
        return 1;

    const auto start = std::chrono::steady_clock::now();
    const auto frameLength = std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0.0);
    auto nextFrame = start;
    long long frames = 0;
    volume->OnClick();
    while (!(volume->isReady && volume->CheckReady())) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(timeout)) {
            std::fprintf(stderr, "DownloadRun: no content after %.0f s\n", timeout);
            return 1;
        }
        if (!engine.Step().ok())
            return 1;
        ++frames;
        if (fps > 0) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
            std::this_thread::sleep_until(nextFrame);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const vantrel::FileDownload& content = volume->listFileDownload.front();
    std::error_code ec;
    const auto bytes = fs::file_size(fs::path(content.localFileFolder) / content.contentFilename, ec);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("bytes %llu\nseconds %.3f\nframes %lld\npeak_rss_kib %ld\nfile %s\n",
                static_cast<unsigned long long>(ec ? 0 : bytes), seconds, frames, usage.ru_maxrss,
                (fs::path(content.localFileFolder) / content.contentFilename).c_str());
    return ec ? 1 : 0;
}
