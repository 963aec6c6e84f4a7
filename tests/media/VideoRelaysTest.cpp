// The video relays a content places beside its players: the end of a video as a configured event,
// and a playing video shown on renderers.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "media/VideoPlayerEvent.hpp"
#include "media/VideoPlayerToRenderer.hpp"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Receives the end event through its registered operation Count, so a test can read how often the
// event was raised.
class EndCounter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EndCounter>& t) { t.Op(VANTREL_MEMBER(EndCounter, Count)); }
    int ends = 0;
    void Count() { ++ends; }
};
VANTREL_COMPONENT(EndCounter)

std::string ColoursVideo() { return (fs::path(VANTREL_SOURCE_DIR) / "tests/data/video/colours.mp4").string(); }

class VideoRelaysTest : public testing::Test {
protected:
    void SetUp() override { ResetAppStatics(); }
    void TearDown() override { ResetAppStatics(); }

    // Looks the player up on each call because a test may build a new app. Call it only while a
    // scene with a VideoPlayer on an object "Screen" is loaded.
    engine::VideoPlayer& Player() { return *app->Find("Screen")->GetComponent<engine::VideoPlayer>(); }
    void RunSeconds(double seconds) { ASSERT_TRUE(app->engine->RunFor(seconds).ok()); }

    // Members are destroyed in reverse order, so the app goes before the project it was made from.
    TempProject project;
    std::unique_ptr<AppHarness> app;
};

TEST_F(VideoRelaysTest, the_end_event_is_raised_once_per_pass_of_a_looping_video_and_once_for_one_that_does_not_loop)
{
    struct Case {
        bool looping;
        int endsAfterSixAndAHalfSeconds;
    };
    for (const Case& c : {Case{true, 3}, Case{false, 1}}) {
        // SetUp covers only the first case; the second builds another app and needs its own reset.
        ResetAppStatics();
        project.Scene("V", R"([{"name": "Counter", "components": [{"type": "EndCounter"}]},
            {"name": "Screen", "components": [{"type": "VideoPlayer", "url": ")" + ColoursVideo() +
                               R"(", "isLooping": )" + (c.looping ? "true" : "false") + R"(},
              {"type": "VideoPlayerEvent", "action": [{"target": "Counter", "component": "EndCounter", "operation": "Count"}]}]}])");
        app = std::make_unique<AppHarness>(project);
        app->Load("V");
        auto* relay = app->Find("Screen")->GetComponent<vantrel::VideoPlayerEvent>();
        // The scene names no player for the relay, so this match shows that it found the one on
        // its own object.
        ASSERT_EQ(relay->videoPlayer.Get(), &Player());
        auto* counter = app->Find("Counter")->GetComponent<EndCounter>();
        Player().Play();
        app->Frames(2);
        ASSERT_TRUE(Player().isPrepared());
        // The length is the file's: 20 frames at 10 frames a second.
        EXPECT_DOUBLE_EQ(Player().length(), 2.0);
        // The next two runs bracket the end at 2.0 s: no event after 1.8 s, one after 2.1 s.
        RunSeconds(1.8);
        EXPECT_EQ(counter->ends, 0) << "looping " << c.looping;
        RunSeconds(0.3);
        EXPECT_EQ(counter->ends, 1) << "looping " << c.looping;
        // This brings the total to 1.8 + 0.3 + 4.4 = 6.5 s. A looping video has then ended at 2, 4
        // and 6 s, the other only at 2 s.
        RunSeconds(4.4);
        EXPECT_EQ(counter->ends, c.endsAfterSixAndAHalfSeconds) << "looping " << c.looping;
        app.reset();
    }
}

TEST_F(VideoRelaysTest, a_playing_video_shows_on_each_renderers_own_material_and_a_paused_one_leaves_the_last_picture)
{
    project.Scene("V", R"([
        {"name": "Screen", "components": [{"type": "VideoPlayer", "url": ")" + ColoursVideo() + R"("}]},
        {"name": "Left", "components": [{"type": "MeshRenderer", "sharedMaterial": {"color": [1, 1, 1, 1]}}]},
        {"name": "Right", "components": [{"type": "MeshRenderer", "sharedMaterial": {"color": [1, 1, 1, 1]}}]},
        {"name": "Show", "components": [{"type": "VideoPlayerToRenderer", "player": "Screen", "renderers": ["Left", "Right"]}]}])");
    app = std::make_unique<AppHarness>(project);
    app->Load("V");
    auto* left = app->Find("Left")->GetComponent<engine::Renderer>();
    auto* right = app->Find("Right")->GetComponent<engine::Renderer>();
    app->Frames(3);
    EXPECT_FALSE(left->hasMaterialInstance()) << "a player that does not play changes nothing";

    Player().Play();
    // 0.3 s stays within the red first half second that the pixel check below relies on.
    RunSeconds(0.3);
    ASSERT_TRUE(Player().isPlaying());
    for (engine::Renderer* renderer : {left, right}) {
        ASSERT_TRUE(renderer->hasMaterialInstance());
        EXPECT_EQ(renderer->material()->mainTexture, Player().texture());
        // The picture goes to the renderer's own instance; the shared material must stay without a
        // texture.
        EXPECT_EQ(renderer->sharedMaterial()->mainTexture, nullptr);
    }
    // The first half second of the video is red.
    EXPECT_GT(left->material()->mainTexture->GetPixel(8, 8).r, 0.8f);

    Player().Pause();
    // A texture put in by hand would be overwritten if the relay still wrote while the player is
    // paused.
    auto other = std::make_shared<engine::Texture2D>(2, 2);
    right->material()->mainTexture = other;
    RunSeconds(1.0);
    EXPECT_EQ(right->material()->mainTexture, other);
    // Had the video run on, it would stand at about 1.3 s, past its red part. High red with low
    // green also rules out a white or yellow picture.
    const engine::Color kept = left->material()->mainTexture->GetPixel(8, 8);
    EXPECT_GT(kept.r, 0.8f);
    EXPECT_LT(kept.g, 0.2f);
}

} // namespace
