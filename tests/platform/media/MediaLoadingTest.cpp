#include "platform/media/audio.hpp"
#include "platform/media/media_file.hpp"

#include "platform/engine/engine.hpp"

#include "../../support/AppFixture.hpp"
#include "../../support/SharedLibraries.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path DataFile(const std::string& folder, const std::string& name)
{
    return fs::path(VANTREL_SOURCE_DIR) / "tests/data" / folder / name;
}

// Whether any of FFmpeg's libraries is mapped into this process.
bool FfmpegMapped() { return testing_support::LibraryMapped({"libavformat", "libavcodec", "libavutil", "libswscale"}); }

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

// Without a usable libsndfile a sound's length is still read, by FFmpeg, and the log says once why.
TEST(MediaLoading, SoundLengthsAreReadWithFfmpegWhenLibsndfileIsMissing)
{
    testing_support::RunWithStandIns([] {
        MemoryLogSink log;
        std::string wrong;
        for (int read = 0; read < 2; ++read) {
            auto fromFile = ReadMediaInfo(DataFile("audio", "beep.wav"));
            auto fromBytes = ReadMediaInfoFromBytes(testing_support::ReadText(DataFile("audio", "beep.wav")));
            for (const auto* sound : {&fromFile, &fromBytes})
                if (!sound->ok() || (*sound)->samples != 4000 || (*sound)->sampleRate != 8000 || (*sound)->channels != 1)
                    wrong += "beep.wav was not read as 4000 frames of 8000 Hz mono; ";
        }
        if (!FfmpegMapped())
            wrong += "the lengths did not come from FFmpeg; ";
        if (log.Count("Media: libsndfile cannot be loaded (libsndfile has no ") != 1)
            wrong += "the missing libsndfile was not logged exactly once; ";
        return wrong;
    });
}

} // namespace
