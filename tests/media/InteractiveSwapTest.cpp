// The interactive models that swap their media, play two sound tracks or give way to a labelled
// model: what their own operations change and what they leave alone.
#include "InteractiveScene.hpp"

#include "media/InteractiveMultipleMediaForSwap.hpp"
#include "media/InteractiveMultipleMediaForSwap1.hpp"
#include "media/InteractivePrism1.hpp"
#include "media/InteractiveWithLabel.hpp"
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

using namespace interactive_testing;

namespace {

// A second model "Content/Other" with its own animator, and a button "Content/Swap" that makes it,
// the second video and the beep the content's media.
ContentSpec SwapContent(const std::string& type)
{
    ContentSpec spec{.type = type};
    spec.children = R"({"name": "Other", "components": [{"type": "Animator", "enabled": false, "controller": "assets/model.controller"}]},
        {"name": "Swap", "components": [{"type": "Button", "onClick": [{"target": "Content", "component": ")" + type +
                    R"(", "operation": "SetActiveMedia",
            "args": [{"object": "Content/Other"}, {"object": "Content/Video2"}, true, {"asset": "assets/beep.wav"}]}]}]})";
    return spec;
}

} // namespace

TEST(InteractiveSwap, set_active_media_plays_the_new_media_and_leaves_the_old_ones_playing)
{
    for (const char* type : {"InteractiveMultipleMediaForSwap", "InteractiveMultipleMediaForSwap1"}) {
        SCOPED_TRACE(type);
        InteractiveScene s(SwapContent(type));
        s.Start();
        s.Show();
        ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));

        s.Object("Content/Swap").GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(s.Sound().clip->name, "beep") << "the clip the binding named";
        ASSERT_TRUE(s.RunUntil([&] { return s.Video("Video2").isPlaying(); }));
        s.Frames(1);
        EXPECT_TRUE(s.Video().isPlaying()) << "the replaced video goes on";
        EXPECT_TRUE(s.Anim().enabled()) << "the replaced animator goes on";
        EXPECT_TRUE(s.Object("Content/Other").GetComponent<engine::Animator>()->enabled());
        EXPECT_EQ(vantrel::SystemLock::vdoManagerNow.Get(), &s.Manager());
        auto list = s.Manager().GetMediaControl();
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].Get(), &s.Video("Video2"));

        // Stop reaches only the media the manager holds now.
        s.Manager().Stop();
        EXPECT_FALSE(s.Object("Content/Other").GetComponent<engine::Animator>()->enabled());
        EXPECT_TRUE(s.Anim().enabled());
        EXPECT_TRUE(s.Video().isPlaying());
    }
}

TEST(InteractiveSwap, clear_audio_empties_the_clip_at_the_next_set_movie_or_at_once)
{
    {
        InteractiveScene s("InteractiveMultipleMediaForSwap");
        s.Start();
        s.Manager().SetMovie();
        ASSERT_TRUE(s.Sound().clip);
        s.As<vantrel::InteractiveMultipleMediaForSwap>().ClearAudio();
        EXPECT_TRUE(s.Sound().clip) << "only the next SetMovie empties it";
        s.Manager().SetMovie();
        EXPECT_FALSE(s.Sound().clip);
    }
    {
        InteractiveScene s("InteractiveMultipleMediaForSwap1");
        s.Start();
        auto& manager = s.As<vantrel::InteractiveMultipleMediaForSwap1>();
        s.Manager().SetMovie();
        ASSERT_TRUE(s.Sound().clip);
        manager.ClearAudio();
        EXPECT_FALSE(s.Sound().clip);
        // Without a clip of its own, SetMovie keeps the source as it is; with one, it puts it back.
        std::shared_ptr<engine::AudioClip> kept = manager.mediaSound;
        manager.mediaSound = nullptr;
        s.Manager().SetMovie();
        EXPECT_FALSE(s.Sound().clip);
        manager.mediaSound = kept;
        s.Manager().SetMovie();
        EXPECT_EQ(s.Sound().clip, kept);
    }
}

TEST(InteractivePrism1Sounds, a_silent_first_source_restarts_both_also_a_playing_second_one)
{
    InteractiveScene s("InteractivePrism1");
    s.Start();
    s.Sound("Sound2").Play();
    s.Frames(5);
    ASSERT_TRUE(s.Sound("Sound2").isPlaying());
    ASSERT_FALSE(s.Sound().isPlaying());
    s.Manager().SetMovie();
    ASSERT_TRUE(s.RunUntil([&] { return s.Sound().isPlaying(); }));
    EXPECT_EQ(InteractiveScene::Plays(s.Sound("Sound2")), 2);
    EXPECT_LT(s.Sound("Sound2").time(), 0.05f);
}

TEST(InteractiveLabel, the_end_of_the_animation_rewinds_the_media_and_shows_the_labelled_model)
{
    ContentSpec spec{.type = "InteractiveWithLabel"};
    spec.extra = R"("mainModel": "Content/Main", "labelModel": "Content/Labelled")";
    spec.children = R"({"name": "Main"}, {"name": "Labelled", "active": false})";
    InteractiveScene s(spec);
    s.Start();
    s.Show();
    ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
    // The intro's end event reaches the manager through the relay after one second.
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Content/Labelled"); }, 90));
    EXPECT_FALSE(s.Shown("Content/Main"));
    EXPECT_FALSE(s.Anim().enabled());
    EXPECT_EQ(s.Anim().currentStateName(), "Intro");
    EXPECT_TRUE(s.Video().isPaused());
    EXPECT_EQ(s.Video().frame(), 0);
    EXPECT_FALSE(s.Sound().isPlaying());
    EXPECT_EQ(s.As<vantrel::InteractiveWithLabel>()._animState, 0);

    s.Manager().ResetToStandby();
    EXPECT_TRUE(s.Shown("Content/Main"));
    EXPECT_FALSE(s.Shown("Content/Labelled"));
}
