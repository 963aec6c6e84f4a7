/*
 * Takes one MediaPlayer through opening, playing, pausing, stopping, reopening and failing, and
 * checks its state and clock between engine frames. The engine steps 0.1 s a frame, so frame
 * counts translate into seconds of video. The fixture copies a clip into the streaming assets
 * folder, which lets a relative path resolve. Opening finishes only while frames run, so the tests
 * advance the engine between asking for a file and checking the result.
 */
#include "platform/media/media_player.hpp"

#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

fs::path VideoFile(const std::string& name) { return fs::path(VANTREL_SOURCE_DIR) / "tests/data/video" / name; }

class MediaPlayerTest : public testing::Test {
protected:
    MediaPlayerTest() : engine_({.frameTime = 0.1})
    {
        // No path is configured on this player, so it stays Closed until a test opens a file.
        player = engine_.CreateGameObject("Movie")->AddComponent<MediaPlayer>();
        fs::path streaming = Application::streamingAssetsPath();
        fs::create_directories(streaming / "VDO");
        // The copy from an earlier test may still be there; without the overwrite option copy_file
        // would throw.
        fs::copy_file(VideoFile("colours.mp4"), streaming / "VDO" / "colours.mp4", fs::copy_options::overwrite_existing);
    }

    void Frames(int n) { ASSERT_TRUE(engine_.RunFrames(n).ok()); }

    // Declared before the engine so that it is destroyed after it.
    MemoryLogSink log_;
    Engine engine_;
    MediaPlayer* player = nullptr;
};

TEST_F(MediaPlayerTest, OpensAFileByLocationAndPathWithoutPlaying)
{
    EXPECT_EQ(player->state(), MediaPlayerState::Closed);
    ASSERT_TRUE(player->OpenVideoFromFile(FileLocation::RelativeToStreamingAssetsFolder, "VDO/colours.mp4"));
    EXPECT_EQ(player->state(), MediaPlayerState::Opening);
    Frames(2);
    EXPECT_EQ(player->state(), MediaPlayerState::Ready);
    EXPECT_NEAR(player->duration(), 2.0, 1e-6);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    // Five frames of 0.1 s put the clock at 0.5 s.
    Frames(5);
    EXPECT_EQ(player->state(), MediaPlayerState::Playing);
    EXPECT_NEAR(player->time(), 0.5, 1e-9);
    player->Pause();
    Frames(2);
    EXPECT_NEAR(player->time(), 0.5, 1e-9);
    // Stop rewinds and keeps the file open: the next play starts at once.
    player->Stop();
    EXPECT_EQ(player->state(), MediaPlayerState::Ready);
    EXPECT_DOUBLE_EQ(player->time(), 0);
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // 2.5 s of frames, more than the clip's 2 s.
    Frames(25);
    EXPECT_EQ(player->state(), MediaPlayerState::Finished);
}

TEST_F(MediaPlayerTest, OpeningAgainClosesTheFileBeforeAndAutoPlayPlaysOnceOpen)
{
    player->OpenVideoFromFile(FileLocation::AbsolutePathOrURL, VideoFile("colours.mp4").string());
    Frames(2);
    player->Play();
    Frames(3);
    ASSERT_TRUE(player->OpenVideoFromFile(FileLocation::AbsolutePathOrURL, VideoFile("pattern.mp4").string(), true));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 0);
    Frames(2);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->duration(), 1.0, 1e-6);
    // An empty path is refused, yet the file open until now is closed all the same.
    EXPECT_FALSE(player->OpenVideoFromFile(FileLocation::AbsolutePathOrURL, ""));
    EXPECT_EQ(player->state(), MediaPlayerState::Closed);
}

TEST_F(MediaPlayerTest, AMissingFileFailsWithOneLogLine)
{
    player->OpenVideoFromFile(FileLocation::RelativeToStreamingAssetsFolder, "VDO/missing.mp4", true);
    player->Play();
    Frames(4);
    EXPECT_EQ(player->state(), MediaPlayerState::Failed);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(log_.Count("cannot prepare"), 1u);
    EXPECT_TRUE(log_.Contains("VDO/missing.mp4"));
}

TEST_F(MediaPlayerTest, ConfiguredPlayersOpenAtStart)
{
    auto* configured = engine_.CreateGameObject("Configured")->AddComponent<MediaPlayer>();
    // Set after the component exists but before the first frame, so the path has to be read at
    // start.
    configured->videoPath = "VDO/colours.mp4";
    Frames(2);
    EXPECT_EQ(configured->state(), MediaPlayerState::Ready);
    EXPECT_EQ(player->state(), MediaPlayerState::Closed);
}

} // namespace
