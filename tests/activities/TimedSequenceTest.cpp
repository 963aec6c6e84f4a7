// The timed shape sequence and its typed answer: the 70-second sequence, the exact "12", the reset
// with its restart (which cancels the end still pending from the last start), the spin held at
// the identity while off, and the reset requested by the AR screen's close.
#include "activities/lessons/ScriptCheckAnswe3D.hpp"
#include "activities/lessons/ScriptController.hpp"

#include "../support/ActivityFixture.hpp"

using testing_support::scene::Json;
using testing_support::scene::Obj;
using vantrel::ScriptCheckAnswe3D;
using vantrel::ScriptController;
using vantrel::ScriptRotateModel;

namespace {

// PlayAnim is the only condition of the one transition, and its source is "*" rather than a named
// state, so the replay does not depend on Idle being current.
const char* const kReplayController = R"({
  "parameters": [{"name": "PlayAnim", "type": "trigger"}],
  "states": [{"name": "Idle"}, {"name": "Play"}],
  "transitions": [{"from": "*", "to": "Play", "conditions": [{"parameter": "PlayAnim", "mode": "if"}]}]})";

// Half-second frames: 140 of them make the sequence's 70 seconds.
constexpr double kFrame = 0.5;

// The controller and the answer check sit on the same object and share its one AudioSource, which
// is why the tests count sounds on "Sequence". No field refers to Spin: the static
// ScriptRotateModel::Rotate is what switches it on and off.
Json SequenceScene()
{
    Json controller = {{"type", "ScriptController"}, {"choi", "Sequence/choi"},    {"Model1", "Sequence/Model1"},
                       {"Model2", "Sequence/Model2"}, {"Model3", "Sequence/Model3"}, {"sound8", "assets/sounds/beep.wav"}};
    Json check = {{"type", "ScriptCheckAnswe3D"},
                  {"Choi1", "Sequence/choi/Answer"},
                  {"Sound", "assets/sounds/chime.ogg"},
                  {"anim", "Sequence/Model1"},
                  {"anim2", "Sequence/Model2"},
                  {"ShowTrue", "Sequence/ShowTrue"},
                  {"Right", "Sequence/ShowTrue/Right"},
                  {"Wrong", "Sequence/ShowTrue/Wrong"},
                  {"btnnewgame", "Sequence/ShowTrue/NewGame"},
                  {"btnresetgame", "Sequence/ShowTrue/ResetGame"}};
    Json animator = {{"type", "Animator"}, {"controller", "assets/anim/Replay.controller"}};
    return Json::array({Obj("Sequence", {{{"type", "AudioSource"}, {"playOnAwake", false}}, controller, check},
                            {Obj("choi", {}, {Obj("Answer", {{{"type", "InputField"}}})}), Obj("Model1", {animator}),
                             Obj("Model2", {animator}), Obj("Model3"), Obj("Spin", {{{"type", "ScriptRotateModel"}}}),
                             Obj("ShowTrue", {}, {Obj("Right"), Obj("Wrong"), Obj("NewGame"), Obj("ResetGame")})})});
}

class SequenceTest : public testing_support::ActivityTest {
protected:
    // Called by each test rather than from SetUp, so that a test can set the app's statics before
    // the scene loads. The sounds and the controller file have to be in the project before Load
    // reads a scene that names them.
    void Start()
    {
        Sound("beep.wav");
        Sound("chime.ogg");
        project.File("assets/anim/Replay.controller", kReplayController);
        Load(SequenceScene(), kFrame);
    }
    ScriptCheckAnswe3D& Check() { return Get<ScriptCheckAnswe3D>("Sequence"); }
    engine::Vec3 Scale(const std::string& model) { return At("Sequence/" + model)->transform().localScale(); }
    void Answer(const std::string& typed)
    {
        Get<engine::InputField>("Sequence/choi/Answer").Type(typed);
        Call(Check(), "CheckAnswers");
    }
    // Runs frames up to the engine time `seconds` since the first frame.
    void RunTo(double seconds)
    {
        // Rounding to whole frames keeps a small error in the clock from costing or adding a
        // frame: from 10 s to 69.5 s is 59.5 / 0.5 = 119 frames. A time already passed gives zero
        // or less and runs nothing.
        const int frames = static_cast<int>(std::lround((seconds - app->engine->time()) / kFrame));
        if (frames > 0)
            app->Frames(frames);
    }
    // Model3 is left out on purpose: it is shown after the first start but not after a restart,
    // and this check serves both.
    void ExpectSequence(const std::string& when)
    {
        EXPECT_EQ(Scale("Model1"), (engine::Vec3{0.9288569f, 1, 1})) << when;
        EXPECT_EQ(Scale("Model2"), (engine::Vec3{0, 0, 0})) << when;
        EXPECT_FALSE(Shown("Sequence/choi")) << when;
    }
    void ExpectChoice(const std::string& when)
    {
        // Models 1 and 2 are swapped by scale, a zero scale being the hidden one, while the choice
        // and Model3 are switched through their active state.
        EXPECT_EQ(Scale("Model1"), (engine::Vec3{0, 0, 0})) << when;
        EXPECT_EQ(Scale("Model2"), (engine::Vec3{0.9110624f, 1.5563f, 1.5563f})) << when;
        EXPECT_TRUE(Shown("Sequence/choi")) << when;
        EXPECT_FALSE(Shown("Sequence/Model3")) << when;
        EXPECT_FALSE(ScriptRotateModel::Rotate) << when;
    }
};

} // namespace

TEST_F(SequenceTest, the_sequence_spins_for_seventy_seconds_then_swaps_the_models_and_opens_the_choice)
{
    Start();
    ExpectSequence("at the start");
    EXPECT_TRUE(Shown("Sequence/Model3"));
    EXPECT_TRUE(ScriptRotateModel::Rotate);
    EXPECT_FALSE(Shown("Sequence/ShowTrue"));
    // One frame turns the object 2.5 degrees, so a tolerance of 3 around 10 s * 5 = 50 allows for
    // one frame more or less.
    RunTo(10);
    // Five degrees a second.
    EXPECT_NEAR(At("Sequence/Spin")->transform().eulerAngles().y, 50, 3);
    // The checks at 69.5 s and 70.5 s lie one frame either side of the end, so neither depends on
    // which frame the 70th second falls in.
    RunTo(69.5);
    ExpectSequence("at 69.5 s");
    RunTo(70.5);
    ExpectChoice("at 70.5 s");
    // While the spin is off the spinning object is held at the identity, whatever turns it.
    At("Sequence/Spin")->transform().SetEulerAngles({0, 33, 0});
    app->Frames(1);
    EXPECT_NEAR(At("Sequence/Spin")->transform().eulerAngles().y, 0, 1e-3);
}

TEST_F(SequenceTest, only_exactly_twelve_is_right_and_the_field_is_emptied_after_either_result)
{
    // The text is compared as it was typed, neither trimmed nor read as a number: "12.0" and "012"
    // equal twelve in value and are still wrong.
    struct Case {
        std::string typed;
        bool right;
    } cases[] = {{"12", true}, {"12 ", false}, {" 12", false}, {"12.0", false}, {"012", false}, {"", false}};
    Start();
    RunTo(71);
    for (const auto& c : cases) {
        // Without this, a "False" logged for an earlier case would satisfy the check of a later
        // one.
        app->log.Clear();
        const size_t sounds = Get<engine::AudioSource>("Sequence").calls().size();
        Answer(c.typed);
        EXPECT_TRUE(Shown("Sequence/ShowTrue")) << c.typed;
        EXPECT_EQ(Shown("Sequence/ShowTrue/Right"), c.right) << c.typed;
        EXPECT_EQ(Shown("Sequence/ShowTrue/Wrong"), !c.right) << c.typed;
        EXPECT_EQ(Shown("Sequence/ShowTrue/NewGame"), c.right) << c.typed;
        EXPECT_EQ(Shown("Sequence/ShowTrue/ResetGame"), !c.right) << c.typed;
        EXPECT_TRUE(app->log.Contains(c.right ? "True" : "False")) << c.typed;
        EXPECT_EQ(Get<engine::InputField>("Sequence/choi/Answer").text, "") << c.typed;
        EXPECT_EQ(Get<engine::AudioSource>("Sequence").calls().size(), sounds + 1) << c.typed;
    }
}

TEST_F(SequenceTest, a_reset_replays_the_animations_turns_the_spin_on_and_restarts_the_sequence_next_frame)
{
    Start();
    RunTo(71);
    Answer("7");
    ASSERT_TRUE(Shown("Sequence/ShowTrue/ResetGame"));
    Call(Check(), "Reset");
    EXPECT_FALSE(Shown("Sequence/ShowTrue"));
    // ShowTrue is hidden by now and hides its children with it, so only their own flags tell
    // whether the reset switched them off.
    EXPECT_FALSE(At("Sequence/ShowTrue/Wrong")->activeSelf());
    EXPECT_FALSE(At("Sequence/ShowTrue/Right")->activeSelf());
    // The button that was shown stays so.
    EXPECT_TRUE(At("Sequence/ShowTrue/ResetGame")->activeSelf());
    // No frame has run since the reset, so the triggers are still waiting; the frame below uses
    // them and takes Model1 to Play.
    EXPECT_TRUE(Get<engine::Animator>("Sequence/Model1").GetTrigger("PlayAnim"));
    EXPECT_TRUE(Get<engine::Animator>("Sequence/Model2").GetTrigger("PlayAnim"));
    EXPECT_TRUE(ScriptRotateModel::Rotate);
    // Reset does not restart the sequence itself. It leaves this request, which the next frame
    // takes and clears.
    EXPECT_TRUE(ScriptController::checkre);

    // Counted after the answer and the reset, so that the one sound expected below belongs to the
    // restart.
    const size_t sounds = Get<engine::AudioSource>("Sequence").calls().size();
    app->Frames(1);
    EXPECT_FALSE(ScriptController::checkre);
    EXPECT_EQ(Get<engine::AudioSource>("Sequence").calls().size(), sounds + 1);
    ExpectSequence("after the restart");
    EXPECT_EQ(Get<engine::Animator>("Sequence/Model1").currentStateName(), "Play");
    // The restart does not show the third model again.
    EXPECT_FALSE(Shown("Sequence/Model3"));
}

TEST_F(SequenceTest, a_restart_cancels_the_pending_end_so_the_choice_opens_seventy_seconds_after_the_restart)
{
    Start();
    RunTo(40);
    Call(Check(), "Reset");
    app->Frames(1); // the restart, at 40.5 s
    // The end of the first start was due at 70 s. Had it survived the restart, the choice would be
    // open by 75 s.
    RunTo(75);
    ExpectSequence("70 s after the first start, 34.5 s after the restart");
    // The new end is due at 40.5 + 70 = 110.5 s, so 110 s and 111 s lie half a second either side
    // of it.
    RunTo(110);
    ExpectSequence("at 110 s");
    RunTo(111);
    ExpectChoice("70 s after the restart");
}

TEST_F(SequenceTest, the_hubs_close_resets_on_the_next_active_frame_and_a_request_before_the_start_is_dropped)
{
    // Set before the scene loads: the start clears the request without passing it on, so checkre
    // stays false as well.
    ScriptCheckAnswe3D::ResetM128 = true;
    Start();
    EXPECT_FALSE(ScriptCheckAnswe3D::ResetM128);
    EXPECT_FALSE(ScriptController::checkre);
    RunTo(71);
    // The answer opens ShowTrue, which gives the reset something to close.
    Answer("12");
    SetShown("Sequence", false);
    ScriptCheckAnswe3D::ResetM128 = true;
    // While its object is hidden the check does not run, so the request outlasts these frames and
    // waits for the activity to be shown again.
    app->Frames(2);
    EXPECT_TRUE(ScriptCheckAnswe3D::ResetM128);
    SetShown("Sequence", true);
    app->Frames(1);
    EXPECT_FALSE(ScriptCheckAnswe3D::ResetM128);
    EXPECT_FALSE(Shown("Sequence/ShowTrue"));
    EXPECT_TRUE(ScriptRotateModel::Rotate);
    // The frame before took the request and asked for the restart; the sequence is looked at one
    // frame later, as after a pressed reset.
    app->Frames(1);
    ExpectSequence("after the close");
}
