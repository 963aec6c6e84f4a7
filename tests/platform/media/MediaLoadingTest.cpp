#include "platform/media/audio.hpp"
#include "platform/media/media_file.hpp"

#include "platform/engine/engine.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path DataFile(const std::string& folder, const std::string& name)
{
    return fs::path(VANTREL_SOURCE_DIR) / "tests/data" / folder / name;
}

// Whether any of FFmpeg's libraries is mapped into this process.
bool FfmpegMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* library : {"libavformat", "libavcodec", "libavutil", "libswscale"})
            if (line.find(library) != std::string::npos)
                return true;
    return false;
}

// FFmpeg's libraries and the hundred-odd libraries they need are loaded when a video is first
// read, not at start-up: a scene that plays WAV and Ogg sounds and shows no video never maps them.
TEST(MediaLoading, FfmpegIsMappedOnlyOnceAVideoIsRead)
{
    if (FfmpegMapped())
        GTEST_SKIP() << "another test in this process has read a video already";
    Engine engine;
    for (const char* name : {"beep.wav", "chime.ogg"}) {
        SCOPED_TRACE(name);
        auto fromFile = ReadAudioClip(DataFile("audio", name));
        auto fromBytes = ReadAudioClipFromBytes(testing_support::ReadText(DataFile("audio", name)));
        ASSERT_TRUE(fromFile.ok()) << fromFile.error().message;
        ASSERT_TRUE(fromBytes.ok()) << fromBytes.error().message;
        EXPECT_EQ((*fromBytes)->samples, (*fromFile)->samples);
        auto* source = engine.CreateGameObject(std::string("Speaker ") + name)->AddComponent<AudioSource>();
        source->clip = *fromFile;
        source->Play();
    }
    ASSERT_TRUE(engine.RunFrames(10).ok());
    EXPECT_FALSE(FfmpegMapped()) << "sounds with their length in their header need no FFmpeg";

    auto video = ReadMediaInfo(DataFile("video", "colours.mp4"));
    ASSERT_TRUE(video.ok()) << video.error().message;
    EXPECT_TRUE(video->hasVideo);
    EXPECT_TRUE(FfmpegMapped());
}

} // namespace
