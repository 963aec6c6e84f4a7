/*
 * Checks video reading at two levels: the metadata and picture decoding of a file on disk, then
 * VideoPlayer components driven by the engine clock. The decoding tests rely on a clip whose
 * colour changes every 0.5 s, so a wrong picture shows as a wrong colour. In the player tests one
 * frame is spent on preparing the file, and each later frame moves a playing video by 0.1 s, which
 * is why many frame counts are written as one plus the steps wanted. Listeners count events, and a
 * log sink counts error lines.
 */
#include "platform/media/video.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/text.hpp"
#include "platform/media/media_file.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path VideoFile(const std::string& name) { return fs::path(VANTREL_SOURCE_DIR) / "tests/data/video" / name; }

// colours.mp4: 2 s at 10 fps, 64x36, red, green, blue and white for 0.5 s each.
TEST(MediaFile, LengthFrameRateAndFrameCountComeFromTheVideoFile)
{
    struct Case {
        const char* file;
        double length;
        double frameRate;
        long long frameCount;
        int width, height;
    };
    // The columns agree with each other: 2.0 s at 10 fps is 20 frames, and 1.0 s at 25 fps is 25.
    const Case cases[] = {{"colours.mp4", 2.0, 10, 20, 64, 36}, {"pattern.mp4", 1.0, 25, 25, 64, 36}};
    for (const auto& c : cases) {
        auto info = ReadMediaInfo(VideoFile(c.file));
        ASSERT_TRUE(info.ok()) << c.file << ": " << info.error().message;
        EXPECT_TRUE(info->hasVideo) << c.file;
        EXPECT_NEAR(info->length, c.length, 1e-6) << c.file;
        EXPECT_DOUBLE_EQ(info->frameRate, c.frameRate) << c.file;
        EXPECT_EQ(info->frameCount, c.frameCount) << c.file;
        EXPECT_EQ(info->width, c.width) << c.file;
        EXPECT_EQ(info->height, c.height) << c.file;
    }
    // The same clip handed over as bytes in memory must give the same frame count as the file did.
    auto fromBytes = ReadMediaInfoFromBytes(testing_support::ReadText(VideoFile("colours.mp4")));
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.error().message;
    EXPECT_EQ(fromBytes->frameCount, 20);
}

TEST(MediaFile, AVideoFileNamingOtherFilesIsNotRead)
{
    // Videos come with downloaded content; a playlist in a video's place must not reach a file
    // outside the content's video folder.
    const fs::path folder = testing_support::FreshFolder("vantrel-playlists");
    fs::create_directories(folder / "VDO");
    // A valid video that both playlists point to. If a reader followed the playlist it would
    // succeed, so the refusals below cannot come from a bad target.
    fs::copy_file(VideoFile("colours.mp4"), folder / "outside.mp4");
    const std::string outside = (folder / "outside.mp4").string();
    const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:2,\n";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a playlist naming a file URL", playlist + "file://" + outside + "\n#EXT-X-ENDLIST\n"},
        {"a playlist naming a path", playlist + outside + "\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The playlist text is stored under a video's extension, so the refusal has to come from
        // the content and not from the file name.
        testing_support::WriteText(folder / "VDO/net.mp4", c.text);
        EXPECT_FALSE(ReadMediaInfo(folder / "VDO/net.mp4").ok());
        EXPECT_FALSE(VideoReader::Open(folder / "VDO/net.mp4").ok());
    }
    EXPECT_TRUE(ReadMediaInfo(outside).ok()) << "the video itself reads";
    fs::remove_all(folder);
}

TEST(MediaFile, TheSampleVideosAreRealVideos)
{
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VANTREL_SOURCE_DIR) / "sample/content")) {
        if (entry.path().extension() != ".mp4")
            continue;
        ++seen;
        auto info = ReadMediaInfo(entry.path());
        ASSERT_TRUE(info.ok()) << entry.path() << ": " << info.error().message;
        EXPECT_TRUE(info->hasVideo) << entry.path();
        EXPECT_GT(info->length, 1.0) << entry.path();
    }
    // Without this the test would pass when the folder holds no video at all.
    EXPECT_GT(seen, 0);
}

TEST(MediaFile, DecodedPicturesHaveTheColourOfTheirTime)
{
    auto reader = VideoReader::Open(VideoFile("colours.mp4"));
    ASSERT_TRUE(reader.ok()) << reader.error().message;
    // At 10 fps each colour lasts five frames: 0 to 4 are red, 5 to 9 green, 10 to 14 blue and 15
    // to 19 white. Frame 7 is therefore green. Frame 99 does not exist and gives the last picture,
    // white, instead of an error.
    struct Case {
        long long frame;
        int r, g, b;
    };
    // Out of order on purpose: backwards and forwards seeks, and frames past the end.
    const Case cases[] = {{7, 0, 255, 0}, {0, 255, 0, 0}, {19, 255, 255, 255}, {12, 0, 0, 255},
                          {4, 255, 0, 0},  {15, 255, 255, 255}, {99, 255, 255, 255}};
    std::vector<unsigned char> rgba;
    for (const auto& c : cases) {
        ASSERT_TRUE((*reader)->DecodeFrame(c.frame, rgba).ok()) << c.frame;
        // Four bytes a pixel with no padding between rows: 64 * 36 * 4 = 9216 bytes.
        ASSERT_EQ(rgba.size(), 64u * 36u * 4u);
        // Byte offsets of three pixels: the first, the one at 4608 (start of row 18) and the last
        // at 9212. Each is a multiple of four, so it falls on a red byte.
        for (size_t at : {size_t{0}, rgba.size() / 2, rgba.size() - 4}) {
            // Lossy compression and colour conversion shift the values a little, hence the
            // tolerance of 6. Alpha is not part of that and must be exactly 255.
            EXPECT_NEAR(rgba[at], c.r, 6) << "frame " << c.frame;
            EXPECT_NEAR(rgba[at + 1], c.g, 6) << "frame " << c.frame;
            EXPECT_NEAR(rgba[at + 2], c.b, 6) << "frame " << c.frame;
            EXPECT_EQ(rgba[at + 3], 255);
        }
    }
}

// Players on the engine clock, with a frame time of 0.1 s so that one frame of the engine is one
// frame of colours.mp4.
class VideoPlayerTest : public testing::Test {
protected:
    VideoPlayerTest() : engine_({.frameTime = 0.1}) {}

    // Only configures the component. Preparing and playing are left to the test, because when they
    // are asked for is what the tests vary.
    VideoPlayer* Player(const fs::path& file, bool looping = false)
    {
        auto* player = engine_.CreateGameObject("Screen")->AddComponent<VideoPlayer>();
        player->url = file.string();
        player->isLooping = looping;
        return player;
    }

    void Frames(int n) { ASSERT_TRUE(engine_.RunFrames(n).ok()); }

    MemoryLogSink log_; // declared before the engine: it outlives it
    Engine engine_;
};

TEST_F(VideoPlayerTest, PrepareCompletesInTheFrameAfterItWasAskedForAndReadsTheFile)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"));
    int completed = 0;
    player->AddPrepareCompletedListener([&](VideoPlayer& p) {
        ++completed;
        EXPECT_EQ(&p, player);
    });
    Frames(1);
    player->Prepare();
    // Prepare only files the request. Until the next frame the player is unprepared and reports a
    // length of 0.
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->length(), 0);
    Frames(1);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(player->length(), 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(player->frameRate(), 10);
    EXPECT_EQ(player->frameCount(), 20);
    EXPECT_FALSE(player->isPlaying());
    // Preparing again the same file changes nothing.
    player->Prepare();
    Frames(2);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_EQ(completed, 1);
}

TEST_F(VideoPlayerTest, MissingOrBrokenFilesNeverBecomePreparedAndLogOneLine)
{
    fs::path folder = testing_support::FreshFolder("vantrel-video");
    std::string video = testing_support::ReadText(VideoFile("colours.mp4"));
    testing_support::WriteText(folder / "text.mp4", "placeholder video cube_intro.mp4");
    // The first third of a real video: it begins like a valid file and then breaks off.
    testing_support::WriteText(folder / "cut.mp4", video.substr(0, video.size() / 3));
    testing_support::WriteText(folder / "empty.mp4", "");
    // A WAV file is a known media format but has no picture, so a player must refuse it too.
    fs::path sound = fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio/beep.wav";
    for (fs::path file : {folder / "missing.mp4", folder / "text.mp4", folder / "cut.mp4", folder / "empty.mp4", sound}) {
        // The counts below are per file, so lines from the round before must go.
        log_.Clear();
        VideoPlayer* player = Player(file);
        int completed = 0;
        player->AddPrepareCompletedListener([&](VideoPlayer&) { ++completed; });
        player->Play();
        Frames(5);
        EXPECT_FALSE(player->isPrepared()) << file;
        EXPECT_FALSE(player->isPlaying()) << file;
        EXPECT_EQ(completed, 0) << file;
        EXPECT_EQ(log_.Count("cannot prepare '" + file.string() + "'"), 1u) << file;
        // A failed player stays failed through later plays, without a line each.
        player->Play();
        Frames(2);
        EXPECT_EQ(log_.Count("cannot prepare"), 1u) << file;
        // The player stays in the engine after this round, while its listener refers to a local of
        // the round. Switching the object off keeps it out of the frames that later rounds run.
        player->gameObject().SetActive(false);
    }
    fs::remove_all(folder);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedStartsOncePreparedAndAdvancesWithTheClock)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"));
    Frames(1);
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    Frames(1); // prepared in the next frame, at time 0
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0);
    // Three steps of 0.1 s reach 0.3 s, which at 10 fps is frame 3.
    Frames(3);
    EXPECT_NEAR(player->time(), 0.3, 1e-9);
    EXPECT_EQ(player->frame(), 3);
    player->Pause();
    Frames(2);
    EXPECT_EQ(player->frame(), 3);
    EXPECT_TRUE(player->isPaused());
    // Seeking works while paused and moves the time along with the frame. One step after the next
    // Play therefore shows frame 1, not frame 4.
    player->SetFrame(0);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    player->Play();
    Frames(1);
    EXPECT_EQ(player->frame(), 1);
    // Stop closes the file; a later Play prepares it again.
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_DOUBLE_EQ(player->time(), 0);
    player->Play();
    Frames(2);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PauseBeforePreparedCancelsThePendingPlay)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"));
    player->Play();
    player->Pause();
    // Pause withdraws the play but not the preparation that Play had asked for, so the file still
    // opens.
    Frames(3);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, LoopingVideoRaisesTheLoopPointOncePerPassOfTheFilesLength)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"), true);
    std::vector<double> passes;
    player->AddLoopPointReachedListener([&](VideoPlayer&) { passes.push_back(engine_.time()); });
    player->Play();
    Frames(1); // prepared in the first frame, playing at time 0
    // Nineteen steps reach 1.9 s, one short of the end. The twentieth reaches 2.0 s, which raises
    // the event and wraps the time to 0.
    Frames(19);
    EXPECT_TRUE(passes.empty());
    EXPECT_NEAR(player->time(), 1.9, 1e-9);
    Frames(1);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_NEAR(player->time(), 0, 1e-9);
    Frames(20);
    EXPECT_EQ(passes.size(), 2u);
    EXPECT_TRUE(player->isPlaying());
    // A time just short of the end crosses it within one frame: one event for that pass.
    player->SetTime(1.95);
    // 1.95 s plus 0.1 s is 2.05 s. The time past the end carries over into the next pass, leaving
    // 0.05 s and not 0.
    Frames(1);
    EXPECT_EQ(passes.size(), 3u);
    EXPECT_NEAR(player->time(), 0.05, 1e-9);
}

TEST_F(VideoPlayerTest, NonLoopingVideoRaisesTheLoopPointAtTheEndAndStopsOnItsLastPicture)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"));
    int ends = 0;
    player->AddLoopPointReachedListener([&](VideoPlayer&) { ++ends; });
    player->Play();
    // One frame prepares and twenty play the 2 s through. The remaining six show that the end is
    // reported once and not again in every later frame.
    Frames(2 + 25);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->time(), 2.0, 1e-9);
    // 2.0 s at 10 fps would be frame 20, but the frame is held at the last index, 19.
    EXPECT_EQ(player->frame(), 19);
    // Playing again starts from the beginning.
    player->Play();
    EXPECT_DOUBLE_EQ(player->time(), 0);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, TheOutputTextureHoldsThePictureAtThePlayersTimeDecodedOnlyWhenRead)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"));
    // Fetched before the file is open. The same texture object must take on the video's size and
    // pictures later, so holders need not fetch it again.
    std::shared_ptr<Texture2D> texture = player->texture();
    player->Play();
    Frames(1 + 7);
    // Seven frames have been played by now, but nobody has read the texture, so nothing was
    // decoded.
    EXPECT_EQ(player->playback().decodedPictures(), 0);
    EXPECT_EQ(player->frame(), 7);
    ASSERT_EQ(texture->width(), 64);
    ASSERT_EQ(texture->height(), 36);
    Color green = texture->GetPixel(10, 10);
    EXPECT_NEAR(green.r, 0, 0.03f);
    EXPECT_NEAR(green.g, 1, 0.03f);
    EXPECT_NEAR(green.b, 0, 0.03f);
    EXPECT_EQ(player->playback().decodedPictures(), 1);
    // Reading again at the same frame decodes nothing more.
    (void)texture->pixels();
    EXPECT_EQ(player->playback().decodedPictures(), 1);
    // 1.2 s is frame 12, in the blue part. The move makes the decoded picture stale, and the next
    // read decodes one more.
    player->SetTime(1.2);
    Color blue = texture->GetPixel(63, 35);
    EXPECT_NEAR(blue.b, 1, 0.03f);
    EXPECT_NEAR(blue.r, 0, 0.03f);
    EXPECT_EQ(player->playback().decodedPictures(), 2);
}

TEST_F(VideoPlayerTest, PlayersPlayOnAwakeAndCallTheOperationsBoundToTheirEvents)
{
    VideoPlayer* player = Player(VideoFile("colours.mp4"), true);
    auto* listener = engine_.CreateGameObject("Listener");
    // Scene data binds the event to an operation by name; here the call "SetActive" of the object.
    PersistentCall call;
    call.target = Ref<Object>(listener);
    call.operation = "SetActive";
    call.args = {false};
    // The listener object starts active, so finding it inactive later shows that the bound call
    // ran with its argument, false.
    player->prepareCompleted.calls.push_back(call);
    player->playOnAwake = true;
    // playOnAwake was set after the component had been added, so the player is switched off and on
    // to be enabled once more with the flag in place.
    player->SetEnabled(false);
    player->SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(listener->activeSelf());
    // Deactivating the player's object closes its file.
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPrepared());
}

} // namespace
