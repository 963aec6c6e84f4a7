// The interactive model managers' shared behaviour: how a show and a later play start the model,
// the video and the split sound in each variant, the routine that waits for the video, pause,
// rewind and the list of video players.
#include "InteractiveScene.hpp"

#include "media/InteractiveModel.hpp"
#include "media/InteractiveModelC1.hpp"
#include "media/InteractiveModelC2.hpp"
#include "media/InteractiveModel_withMultipleVDO.hpp"
#include "media/InteractiveMultipleMediaForSwap.hpp"
#include "media/InteractiveMultipleMediaForSwap1.hpp"
#include "media/InteractivePrism.hpp"
#include "media/InteractivePrism1.hpp"
#include "media/InteractiveWithLabel.hpp"
#include "platform/bundle/policy.hpp"

#include <gtest/gtest.h>

using namespace interactive_testing;

namespace {

// One row of expected results for a manager type. The rows fill the members by position, so a new
// member or a new order means changing every row of kVariants.
struct VariantCase {
    const char* type;
    // Starts of the first sound source on a show (SetMovie presses play, then Play), and added by a
    // later Play while everything plays.
    int showPlays;
    int laterPlays;
    // Starts of the second source on a show, for the variants that have one.
    int secondShowPlays;
    // True when the model and the sound start inside Show itself, without waiting for the end of
    // the frame or for the video to be prepared.
    bool immediate;
};

// The two counts for the first source go together: variants that restart the sound on a repeated
// Play have 2 and 1, those that leave a playing sound alone have 1 and 0. For "InteractivePrism1"
// a show starts each source once and a later Play adds nothing to the first.
const VariantCase kVariants[] = {
    {"InteractiveModel", 2, 1, 0, false},
    {"InteractiveModelC1", 2, 1, 0, true},
    {"InteractiveModelC2", 2, 1, 0, true},
    {"InteractiveModel_withMultipleVDO", 2, 1, 0, false},
    {"InteractiveMultipleMediaForSwap", 1, 0, 0, false},
    {"InteractiveMultipleMediaForSwap1", 1, 0, 1, false},
    {"InteractivePrism", 1, 0, 0, false},
    {"InteractivePrism1", 1, 0, 1, false},
    {"InteractiveWithLabel", 2, 1, 0, false},
};

// Gives each type the members it needs beyond the common ones that Start writes. A type not named
// here keeps the defaults of ContentSpec.
ContentSpec SpecFor(const std::string& type)
{
    ContentSpec spec{.type = type};
    // This manager takes a list of players, where the default "media" is a single path.
    if (type == "InteractiveModel_withMultipleVDO")
        spec.media = R"(["Content/Video", "Content/Video2"])";
    if (type == "InteractiveModelC1" || type == "InteractiveModelC2")
        spec.extra = R"("canvasUI": "Content/Menu")";
    if (type == "InteractiveWithLabel")
        spec.extra = R"("mainModel": "Content/Main", "labelModel": "Content/Labelled")";
    // Added for every type, so the paths in the members above resolve; the other variants simply
    // do not refer to these objects.
    spec.children = R"({"name": "Menu", "active": false, "components": [{"type": "Canvas", "renderMode": 2}]},
                       {"name": "Main"}, {"name": "Labelled", "active": false})";
    return spec;
}

} // namespace

TEST(InteractiveModelFamily, a_show_starts_the_model_video_and_split_sound_as_often_as_each_variant_says)
{
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.type);
        // A new scene for each row: its constructor and destructor reset the app's statics, so the
        // present manager and the call counts do not carry over between variants.
        InteractiveScene s(SpecFor(c.type));
        s.Start();
        s.Show();
        // The immediate variants play at once; the others wait for the end of the frame and the video.
        EXPECT_EQ(s.Anim().enabled(), c.immediate);
        // Checked before any frame has run since Show, so a waiting variant must still have 0
        // starts here, while an immediate one already has its full count.
        EXPECT_EQ(InteractiveScene::Plays(s.Sound()), c.immediate ? c.showPlays : 0);
        ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
        s.Frames(1);
        EXPECT_TRUE(s.Anim().enabled());
        EXPECT_TRUE(s.Sound().isPlaying());
        EXPECT_EQ(InteractiveScene::Plays(s.Sound()), c.showPlays);
        if (HasSecondSource(c.type)) {
            EXPECT_EQ(InteractiveScene::Plays(s.Sound("Sound2")), c.secondShowPlays);
        }
        // The present manager is a static shared by the whole app, so it must point at the content
        // just shown.
        EXPECT_EQ(vantrel::SystemLock::vdoManagerNow.Get(), &s.Manager());

        // A later play (the content locked, or the play button) while everything plays.
        s.Frames(10);
        // The position tells a restart from a sound left running. At least ten frames have played
        // by now, so a restarted sound is only about two frames in at the check below and lies
        // before this mark, while an untouched one lies past it.
        const float before = s.Sound().time();
        s.Manager().Play();
        s.Frames(2);
        EXPECT_EQ(InteractiveScene::Plays(s.Sound()), c.showPlays + c.laterPlays);
        if (c.laterPlays > 0)
            EXPECT_LT(s.Sound().time(), before);
        else
            EXPECT_GT(s.Sound().time(), before);
        EXPECT_TRUE(s.Video().isPlaying());
    }
}

TEST(InteractiveModelFamily, every_variant_is_a_media_manager_allowed_in_content_bundles)
{
    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.type);
        // The type is looked up in the registry alone, so no scene is built. The two asserts that
        // follow guard the pointers read after them.
        const engine::TypeInfo* type = engine::Registry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->base, nullptr);
        EXPECT_EQ(type->base->name, "MultimediaManager");
        EXPECT_TRUE(engine::AllowedInBundles(*type));
        EXPECT_NE(type->FindField("audioSource"), nullptr);
        // HasSecondSource decides whether Start writes "audioSource2" into the scene, so it has to
        // agree with the fields the type really registers.
        EXPECT_EQ(type->FindField("audioSource2") != nullptr, HasSecondSource(c.type));
    }
}

TEST(InteractiveModelFamily, a_run_waiting_for_its_video_plays_once_it_is_prepared_even_after_stop_and_reset)
{
    InteractiveScene s("InteractiveModel");
    s.Start();
    // Play without SetMovie: the video is never asked to prepare, so the run waits.
    s.Manager().Play();
    s.Frames(5);
    EXPECT_FALSE(s.Anim().enabled());
    EXPECT_FALSE(s.Sound().isPlaying());
    // Neither call cancels the waiting run. It stays pending and goes on as soon as the video is
    // prepared, although nothing calls Play again.
    s.Manager().Stop();
    s.Manager().Reset(false);
    s.Frames(2);
    s.Video().Prepare();
    ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
    EXPECT_TRUE(s.Anim().enabled());
    // One start, not the 2 of a full show, because Play was called once and SetMovie not at all.
    EXPECT_EQ(InteractiveScene::Plays(s.Sound()), 1);
}

TEST(InteractiveModelFamily, a_missing_video_holds_the_waiting_variants_but_not_the_menu_variants)
{
    struct Case {
        const char* type;
        bool immediate;
        // Where the model is after a second: held at its start, or moved on by the end of its intro.
        const char* stateAfter;
    };
    // The first two types wait for the video and so never start; the menu types start without it,
    // and their intro's end event still moves them on.
    for (const Case& c : {Case{"InteractiveModel", false, "Intro"}, Case{"InteractivePrism", false, "Intro"},
                          Case{"InteractiveModelC1", true, "One"}, Case{"InteractiveModelC2", true, "Stand"}}) {
        SCOPED_TRACE(c.type);
        ContentSpec spec = SpecFor(c.type);
        spec.video = "assets/missing.mp4";
        InteractiveScene s(spec);
        s.Start();
        s.Show();
        s.Frames(1);
        EXPECT_EQ(s.Anim().enabled(), c.immediate);
        EXPECT_EQ(s.Sound().isPlaying(), c.immediate);
        // Together with the frame above this runs past the one-second intro, so a model that was
        // started has reached its end event.
        s.Frames(70);
        EXPECT_FALSE(s.Video().isPrepared());
        EXPECT_FALSE(s.Video().isPlaying());
        EXPECT_EQ(s.Anim().currentStateName(), c.stateAfter);
        if (!c.immediate) {
            EXPECT_FALSE(s.Anim().enabled());
            EXPECT_EQ(InteractiveScene::Plays(s.Sound()), 0);
        }
    }
}

TEST(InteractiveModelFamily, without_a_video_play_waits_for_the_end_of_the_frame_only)
{
    // With "media" null there is no player to wait for, which differs from the empty list of the
    // multiple-video variant, where the run ends without playing.
    ContentSpec spec{.type = "InteractiveModel", .media = "null"};
    InteractiveScene s(spec);
    s.Start();
    // The scene gives this source no clip and the test skips SetMovie, so the clip is taken from
    // the manager's mediaSound by hand.
    s.Sound().clip = s.As<vantrel::InteractiveModel>().mediaSound;
    s.Manager().Play();
    // Even with no video, Play does not start the model at once; the start comes with the next
    // frame.
    EXPECT_FALSE(s.Anim().enabled());
    EXPECT_FALSE(s.Sound().isPlaying());
    s.Frames(1);
    EXPECT_TRUE(s.Anim().enabled());
    EXPECT_TRUE(s.Sound().isPlaying());
    ASSERT_TRUE(s.Manager().GetMediaControl().has_value());
    // The result is present but empty: having no video still gives a list.
    EXPECT_TRUE(s.Manager().GetMediaControl()->empty());
}

TEST(InteractiveModelFamily, stop_pauses_and_reset_rewinds_whatever_its_flag)
{
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // This type has a second sound source, so Stop and Reset can be checked on both.
        InteractiveScene s("InteractivePrism1");
        s.Start();
        s.Show();
        ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
        // Runs past the end of the intro, so the model, video and sound have positions to rewind.
        s.Frames(70);
        ASSERT_EQ(s.Anim().currentStateName(), "Intro") << "no relay moved this model on";

        s.Manager().Stop();
        s.Frames(1);
        EXPECT_FALSE(s.Anim().enabled());
        EXPECT_TRUE(s.Video().isPaused());
        EXPECT_FALSE(s.Sound().isPlaying());
        EXPECT_FALSE(s.Sound("Sound2").isPlaying());
        // Stop keeps the sound's position, which is what separates it from Reset: after Reset
        // below the time is 0.
        EXPECT_GT(s.Sound().time(), 0);

        s.Manager().Reset(flag);
        s.Frames(1);
        EXPECT_FALSE(s.Anim().enabled());
        // Reset rewinds the model but leaves it disabled, so the frame that just ran has not moved
        // it from the start.
        EXPECT_NEAR(s.Anim().stateTime(), 0, 1e-9);
        EXPECT_TRUE(s.Video().isPaused());
        EXPECT_EQ(s.Video().frame(), 0);
        EXPECT_EQ(s.Sound().calls().back().operation, "Stop");
        EXPECT_EQ(s.Sound("Sound2").calls().back().operation, "Stop");
        EXPECT_EQ(s.Sound().time(), 0);
    }
}

TEST(InteractiveModelFamily, the_end_of_an_animation_that_loops_rewinds_and_plays_again)
{
    InteractiveScene s("InteractiveModel");
    s.Start();
    s.Show();
    ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
    s.Frames(20);
    // Taken after the show has settled, at 2 starts for this type by the table above, so one more
    // loop brings it to 3.
    const int plays = InteractiveScene::Plays(s.Sound());
    s.Manager().EndAnimationAndResetLoop();
    // The rewind happens within the call, while the new play waits like any other. Hence the model
    // is disabled here and enabled a few frames later.
    EXPECT_FALSE(s.Anim().enabled());
    EXPECT_EQ(s.Video().frame(), 0);
    s.Frames(3);
    EXPECT_TRUE(s.Anim().enabled());
    EXPECT_TRUE(s.Video().isPlaying());
    EXPECT_EQ(InteractiveScene::Plays(s.Sound()), plays + 1);
}

TEST(InteractiveModelFamily, several_videos_wait_for_the_first_alone_and_all_play_when_it_is_prepared)
{
    InteractiveScene s(SpecFor("InteractiveModel_withMultipleVDO"));
    s.Start();
    auto list = s.Manager().GetMediaControl();
    ASSERT_TRUE(list.has_value());
    // Asserted, not just expected, because the next two lines index the list. The order follows
    // the "media" array, and the first entry is the one the run waits for.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].Get(), &s.Video());
    EXPECT_EQ((*list)[1].Get(), &s.Video("Video2"));

    // Only the first is prepared; the run plays both once it is.
    s.Video().Prepare();
    s.Manager().Play();
    ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
    // Shows that the run did not wait for the second video, which is still unprepared when the
    // first one plays.
    EXPECT_FALSE(s.Video("Video2").isPrepared());
    EXPECT_TRUE(s.Anim().enabled());
    ASSERT_TRUE(s.RunUntil([&] { return s.Video("Video2").isPlaying(); }, 3))
        << "the second player was told to play with the first";

    s.Manager().Reset(false);
    EXPECT_EQ(s.Video().frame(), 0);
    EXPECT_EQ(s.Video("Video2").frame(), 0);
    EXPECT_TRUE(s.Video("Video2").isPaused());
}

TEST(InteractiveModelFamily, an_empty_list_of_videos_ends_the_run_with_one_log_line)
{
    // An empty list has no first player to wait for, so the run logs the content's name and stops
    // before it enables the model.
    ContentSpec spec{.type = "InteractiveModel_withMultipleVDO", .media = "[]"};
    InteractiveScene s(spec);
    s.Start();
    s.Manager().Play();
    s.Frames(3);
    EXPECT_TRUE(s.Logged("'Content' has no video player in its media list"));
    EXPECT_FALSE(s.Anim().enabled());
}

TEST(InteractiveModelFamily, a_hidden_content_ends_its_waiting_runs)
{
    InteractiveScene s("InteractiveModel");
    s.Start();
    s.Manager().Play();
    s.Frames(2);
    // Deactivating the content ends the waiting run, unlike Stop and Reset, and activating it
    // again does not bring the run back.
    s.Object("Content").SetActive(false);
    s.Frames(1);
    s.Object("Content").SetActive(true);
    s.Video().Prepare();
    s.Frames(10);
    // The video did become prepared, so it stays still because no run is left to play it, not
    // because it was unready.
    EXPECT_TRUE(s.Video().isPrepared());
    EXPECT_FALSE(s.Video().isPlaying());
    EXPECT_FALSE(s.Anim().enabled());
}
