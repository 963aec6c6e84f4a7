// The narrated stepper: the step table's states, clips and button changes, the clamped index, the
// animator played by state name while disabled, and the step kept across a second enabling.
#include "activities/lessons/TestCodeButtonUI.hpp"

#include "../support/ActivityFixture.hpp"

using testing_support::scene::Json;
using testing_support::scene::Obj;
using vantrel::TestCodeButtonUI;

namespace {

// The position in this list is the step number, 0 to 11. kClips is read with the same number, so
// the two lists must keep the same length and order.
const char* const kStates[] = {"Intro",  "Tri_5",  "Tri_6",  "Tri_8",  "Tri_9",    "Tri_10",
                               "Tri_12", "Tri_15", "Tri_18", "Tri_20", "Question", "Answer"};
// The clip number for each step. Steps 3 to 8 share clip 3, so moving between them changes the
// state but not the clip.
const int kClips[] = {0, 1, 2, 3, 3, 3, 3, 3, 3, 4, 5, 6};

// States without transitions are enough, since the stepper plays them by name.
std::string StepperController()
{
    Json states = Json::array();
    for (const char* s : kStates)
        states.push_back({{"name", s}});
    return Json{{"states", states}}.dump();
}

Json StepperScene()
{
    Json clips = Json::array();
    // Seven clips from two sounds, alternating, so that clips with neighbouring numbers have
    // different names.
    for (int i = 0; i < 7; ++i)
        clips.push_back(i % 2 ? "assets/sounds/chime.ogg" : "assets/sounds/beep.wav");
    Json component = {{"type", "TestCodeButtonUI"},
                      {"audioClip", clips},
                      {"audioSource", "Stepper"},
                      {"anim", "Stepper/Model"},
                      {"nextButton", "Stepper/Canvas/Next"},
                      {"previousButton", "Stepper/Canvas/Previous"},
                      {"answerButton", "Stepper/Canvas/Answer"},
                      {"canvas", "Stepper/Canvas"},
                      {"skipCanvas", "Stepper/Skip"}};
    return Json::array({Obj("Stepper", {{{"type", "AudioSource"}, {"playOnAwake", false}}, component},
                            {Obj("Model", {{{"type", "Animator"}, {"controller", "assets/anim/Stepper.controller"}}}),
                             Obj("Canvas", {},
                                 {Obj("Next", {{{"type", "Button"}}}), Obj("Previous", {{{"type", "Button"}}}),
                                  Obj("Answer", {{{"type", "Button"}}}, {}, false)}),
                             Obj("Skip")})});
}

// A test starts with the component already enabled by the load: skip overlay shown, animator
// disabled, index 0.
class StepperTest : public testing_support::ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        // The sounds and the controller have to exist before Load(), because the scene refers to
        // them by path.
        Sound("beep.wav");
        Sound("chime.ogg");
        project.File("assets/anim/Stepper.controller", StepperController());
        Load(StepperScene());
    }
    TestCodeButtonUI& Stepper() { return Get<TestCodeButtonUI>("Stepper"); }
    engine::Animator& Anim() { return Get<engine::Animator>("Stepper/Model"); }
    std::string Clip() { return Get<engine::AudioSource>("Stepper").clip->name; }
    // Follows the alternation in StepperScene(): step 9 has clip 4, an even number, so "beep";
    // step 10 has clip 5, so "chime".
    std::string ExpectedClip(int step) { return kClips[step] % 2 ? "chime" : "beep"; }
    // Reads the button's own flag, which does not depend on whether the canvas above it is shown.
    bool Button(const std::string& name) { return At("Stepper/Canvas/" + name)->activeSelf(); }
    // Puts the stepper on a step, playing it.
    void To(int step)
    {
        // Sets the step directly instead of walking to it; CheckIndex then plays it and applies
        // its button changes.
        Stepper().index = step;
        Call(Stepper(), "CheckIndex");
    }
};

} // namespace

TEST_F(StepperTest, enabling_shows_the_skip_overlay_and_disables_the_animator)
{
    EXPECT_FALSE(Shown("Stepper/Canvas"));
    EXPECT_TRUE(Shown("Stepper/Skip"));
    EXPECT_FALSE(Anim().enabled());
    // Swaps the two canvases as Skip does, but stays on step 0, while Skip moves on to step 1.
    Call(Stepper(), "EndAnimationTest");
    EXPECT_TRUE(Shown("Stepper/Canvas"));
    EXPECT_FALSE(Shown("Stepper/Skip"));
    EXPECT_EQ(Stepper().index, 0);
}

TEST_F(StepperTest, skip_at_the_start_swaps_the_canvases_and_plays_step_one_on_the_disabled_animator)
{
    Call(Stepper(), "Skip");
    EXPECT_TRUE(Shown("Stepper/Canvas"));
    EXPECT_FALSE(Shown("Stepper/Skip"));
    EXPECT_EQ(Stepper().index, 1);
    // Played by name while disabled: the step is recorded.
    EXPECT_FALSE(Anim().enabled());
    EXPECT_EQ(Anim().currentStateName(), "Tri_5");
    EXPECT_EQ(Clip(), "chime");
    EXPECT_TRUE(Get<engine::AudioSource>("Stepper").isPlaying());
    EXPECT_TRUE(Button("Previous"));
}

TEST_F(StepperTest, every_step_plays_its_state_and_clip_walking_forward_and_back)
{
    Call(Stepper(), "EndAnimationTest");
    for (int step = 1; step <= 11; ++step) {
        Call(Stepper(), "Next");
        EXPECT_EQ(Stepper().index, step);
        EXPECT_EQ(Anim().currentStateName(), kStates[step]) << step;
        EXPECT_EQ(Clip(), ExpectedClip(step)) << step;
    }
    // Next at the last step stays there and plays it again.
    Call(Stepper(), "Next");
    EXPECT_EQ(Stepper().index, 11);
    // Begins at 10 because the extra Next left the index at 11. Had the index gone on to 12, each
    // state on the way back would be one step late.
    for (int step = 10; step >= 0; --step) {
        Call(Stepper(), "Previous");
        EXPECT_EQ(Anim().currentStateName(), kStates[step]) << step;
        EXPECT_EQ(Clip(), ExpectedClip(step)) << step;
    }
    Call(Stepper(), "Previous");
    EXPECT_EQ(Stepper().index, 0);
    EXPECT_EQ(Anim().currentStateName(), "Intro");
}

TEST_F(StepperTest, the_buttons_change_only_on_the_steps_that_name_them)
{
    struct Case {
        int from;
        const char* op;
        const char* state;
        // Expected after the move, with all three shown beforehand. Going from 10 to 11 hides
        // Answer and going back shows it again, with Next hidden both times. Going from 1 to 0
        // hides only Previous.
        bool next, previous, answer;
    } cases[] = {
        {10, "Next", "Answer", false, true, false},
        {11, "Previous", "Question", false, true, true},
        {9, "Previous", "Tri_18", true, true, false},
        {1, "Previous", "Intro", true, false, true},
    };
    for (const auto& c : cases) {
        // Every button shown first: only the rows of the step moved from and the step moved to
        // change them.
        for (const char* b : {"Next", "Previous", "Answer"})
            At(std::string("Stepper/Canvas/") + b)->SetActive(true);
        // Comes after the buttons are shown, because playing this step already applies its own
        // changes.
        To(c.from);
        Call(Stepper(), c.op);
        EXPECT_EQ(Anim().currentStateName(), c.state) << c.from << " " << c.op;
        EXPECT_EQ(Button("Next"), c.next) << c.from << " " << c.op;
        EXPECT_EQ(Button("Previous"), c.previous) << c.from << " " << c.op;
        EXPECT_EQ(Button("Answer"), c.answer) << c.from << " " << c.op;
    }
}

TEST_F(StepperTest, an_index_out_of_range_plays_nothing_and_a_second_enabling_keeps_the_step)
{
    Call(Stepper(), "Skip");
    Call(Stepper(), "Next");
    ASSERT_EQ(Anim().currentStateName(), "Tri_6");
    // The number of audio calls so far. The state name alone could not show that a clip had been
    // started again.
    const size_t calls = Get<engine::AudioSource>("Stepper").calls().size();
    // One past the last step, and below it one before the first: both ends of the range.
    Stepper().index = 12;
    Call(Stepper(), "CheckIndex");
    Stepper().index = -1;
    Call(Stepper(), "CheckIndex");
    EXPECT_EQ(Anim().currentStateName(), "Tri_6");
    EXPECT_EQ(Get<engine::AudioSource>("Stepper").calls().size(), calls);

    // Back to a valid step, and not 0, so that a reset on enabling would be noticed.
    Stepper().index = 2;
    SetShown("Stepper", false);
    SetShown("Stepper", true);
    EXPECT_EQ(Stepper().index, 2);
    EXPECT_TRUE(Shown("Stepper/Skip"));
    EXPECT_FALSE(Shown("Stepper/Canvas"));
    // Skip moves on from the kept step: 2 becomes 3, which is Tri_8.
    Call(Stepper(), "Skip");
    EXPECT_EQ(Anim().currentStateName(), "Tri_8");
    // Sets the index alone. Nothing is played, so the animator stays on Tri_8 while the index is
    // 0.
    Call(Stepper(), "ResetIndex");
    EXPECT_EQ(Stepper().index, 0);
    EXPECT_EQ(Anim().currentStateName(), "Tri_8");
}
