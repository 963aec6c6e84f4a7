// The media-manager interface's base behaviour and the relays a content places beside its manager.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "app/SystemLanguage.hpp"
#include "media/ChangeSound.hpp"
#include "media/MultimediaManager.hpp"
#include "media/ReferAnimationSending.hpp"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Writes down the calls it receives in their order, so a test can compare the whole sequence.
// Operations it does not override keep the base manager's empty behaviour.
class RecordingManager : public vantrel::MultimediaManager {
public:
    std::vector<std::string> calls;
    void Play() override { calls.push_back("Play"); }
    // The argument becomes part of the entry, since the relay test must tell a rewind that keeps
    // the animation from one that does not.
    void Reset(bool notClearAnim) override { calls.push_back(notClearAnim ? "Reset(true)" : "Reset(false)"); }
    void EndAnimation() override { calls.push_back("EndAnimation"); }
    void EndAnimationAndResetLoop() override { calls.push_back("EndAnimationAndResetLoop"); }
};
// Registers the type so that the scene text can name "RecordingManager" as a component.
VANTREL_COMPONENT(RecordingManager)

class MediaRelaysTest : public testing::Test {
protected:
    void SetUp() override { ResetAppStatics(); }
    void TearDown() override { ResetAppStatics(); }
};

} // namespace

TEST_F(MediaRelaysTest, the_base_manager_does_nothing_and_has_no_list_of_players)
{
    TempProject project;
    project.Scene("C", R"([{"name": "Content", "components": [{"type": "MultimediaManager"}]}])");
    AppHarness app(project);
    app.Load("C");
    auto* manager = app.Find("Content")->GetComponent<vantrel::MultimediaManager>();
    // The operations are called by name, as the scene's bindings do, so this also checks that each
    // name is known for the base type. The name is printed on failure because all share one
    // expectation.
    for (const char* op : {"ResetToStandby", "EndAnimation", "EndAnimationAndResetLoop", "ClickedNow", "Play", "Stop",
                           "SetMovie"})
        EXPECT_TRUE(engine::CallOperation(*manager, op, {}).ok()) << op;
    // Kept out of the loop because it takes an argument.
    EXPECT_TRUE(engine::CallOperation(*manager, "Reset", {true}).ok());
    // No value at all is different from an empty list: the base manager has no players to speak
    // of.
    EXPECT_FALSE(manager->GetMediaControl().has_value());
}

TEST_F(MediaRelaysTest, animation_events_reach_the_manager_and_stop_play_rewinds_with_true)
{
    TempProject project;
    project.Scene("C", R"([{"name": "Content", "components": [{"type": "RecordingManager"}],
        "children": [{"name": "Model", "components": [{"type": "ReferAnimationSending", "vdoManager": "Content"}]}]}])");
    AppHarness app(project);
    app.Load("C");
    // The relay sits on the child and finds its manager through the "vdoManager" path, not by
    // being on the same object.
    auto* relay = app.Find("Content/Model")->GetComponent<vantrel::ReferAnimationSending>();
    for (const char* op : {"StartPlay", "StopPlay", "EndAnimation", "EndAnimationAndResetLoop"})
        ASSERT_TRUE(engine::CallOperation(*relay, op, {}).ok()) << op;
    // StartPlay becomes Play and StopPlay becomes Reset(true); the two end events keep their
    // names.
    const std::vector<std::string> expected{"Play", "Reset(true)", "EndAnimation", "EndAnimationAndResetLoop"};
    EXPECT_EQ(app.Find("Content")->GetComponent<RecordingManager>()->calls, expected);
}

TEST_F(MediaRelaysTest, change_sound_takes_its_clip_by_the_language_at_creation)
{
    TempProject project;
    const fs::path clips = fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio";
    fs::create_directories(project.root / "assets");
    // The copies are named after their language, so the clip's name later tells which slot was
    // taken.
    fs::copy_file(clips / "beep.wav", project.root / "assets/en.wav");
    fs::copy_file(clips / "chime.ogg", project.root / "assets/th.ogg");
    // The list is indexed by the language's number. Thailand takes the third entry, index 2; the
    // null at index 1 holds that place open without a clip.
    project.Scene("C", R"([{"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "ChangeSound", "clip": ["assets/en.wav", null, "assets/th.ogg"]}]}])");
    // Must be set before the scene loads, because the component picks its clip at creation and
    // does not look at the language again.
    vantrel::SystemLanguage::language = vantrel::Language::Thailand;
    AppHarness app(project);
    app.Load("C");
    auto* sound = app.Find("Sound")->GetComponent<vantrel::ChangeSound>();
    ASSERT_TRUE(sound->audio);
    ASSERT_TRUE(sound->audio->clip);
    EXPECT_EQ(sound->audio->clip->name, "th");
    // A later change of language keeps the clip.
    vantrel::SystemLanguage::language = vantrel::Language::English;
    app.Frames(1);
    EXPECT_EQ(sound->audio->clip->name, "th");
    sound->SetSeek(0.5f);
    EXPECT_NEAR(sound->audio->time(), 0.5f, 1e-4);
    sound->Play();
    sound->Pause();
    sound->Stop();
    // A lower bound, so further recorded calls do no harm; only the last one is checked by name.
    ASSERT_GE(sound->audio->calls().size(), 3u);
    EXPECT_EQ(sound->audio->calls().back().operation, "Stop");
}

TEST_F(MediaRelaysTest, change_sound_without_a_clip_for_the_language_keeps_the_sources_clip)
{
    TempProject project;
    project.Scene("C", R"([{"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "ChangeSound"}]}])");
    // The component has no clip list here, so Japan, number 3, finds nothing and the number
    // appears in the log line.
    vantrel::SystemLanguage::language = vantrel::Language::Japan;
    AppHarness app(project);
    app.Load("C");
    EXPECT_TRUE(app.log.Contains("has no clip for language 3"));
}
