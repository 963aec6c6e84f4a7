// The prism quiz: the prism verdict and the tapped faces scored per solid, faces tinted in their own
// materials, taps gated by the solid alone, the result screen and its score line.
#include "activities/lessons/Lesson4System.hpp"

#include "../support/ActivityFixture.hpp"

#include "activities/lessons/ScriptAnswerBtn.hpp"
#include "ar/SystemLock.hpp"
#include "platform/core/text.hpp"
#include "platform/render/camera.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support::scene;
using vantrel::Lesson4Item;
using vantrel::Lesson4Surface;
using vantrel::Lesson4System;

namespace {

// The content passes the first two to the controller as selectColor and deselectColor; kShared
// must stay equal to the colour Start writes into face.mat. All three differ, so a face's colour
// tells whether it is selected, unselected or still drawn in the shared material.
const engine::Color kSelect{1, 0.5f, 0, 1};
const engine::Color kDeselect{0.8f, 0.8f, 0.8f, 1};
const engine::Color kShared{0.2f, 0.4f, 0.6f, 1};

// A solid: whether it is a prism, and for each of its faces whether it is expected.
struct Solid {
    bool prism;
    // The length also decides how many faces QuizContent builds, so one entry per face is needed
    // even for a non-prism.
    std::vector<bool> expected;
};

// Solids and faces count from zero in the tests and from one in the object names: FacePath(0, 2)
// is "Quiz/Solids/Solid1/Face3".
std::string SolidPath(int s) { return "Quiz/Solids/Solid" + std::to_string(s + 1); }
std::string FacePath(int s, int f) { return SolidPath(s) + "/Face" + std::to_string(f + 1); }

// The quiz with its solids side by side before a camera; faces are thin boxes in a row, each with a
// renderer in the one shared face material. The controller is the root, so it is prepared before
// the solids are created.
Node QuizContent(const std::vector<Solid>& solids)
{
    std::vector<Node> nodes;
    // Filled in solid order, so the controller's index serves as the solid number in the helpers.
    engine::Json items = engine::Json::array();
    for (size_t s = 0; s < solids.size(); ++s) {
        const int solid = static_cast<int>(s);
        std::vector<Node> faces;
        for (size_t f = 0; f < solids[s].expected.size(); ++f) {
            // Centres lie 1 apart and the boxes are 0.8 wide, which leaves a gap of 0.2. Three
            // faces sit at x = -1.5, -0.5 and 0.5, so a tap aimed at one centre does not touch a
            // neighbour.
            faces.push_back(Object("Face" + std::to_string(f + 1))
                                .Set("transform", {{"position", {-1.5 + 1.0 * static_cast<double>(f), 0, 0}}})
                                .With(Component("BoxCollider").Set("size", {0.8, 0.8, 0.05}))
                                .With(Component("MeshRenderer").Set("sharedMaterial", "assets/materials/face.mat"))
                                .With(Component("Lesson4Surface")
                                          .Set("lesson4Item", SolidPath(solid))
                                          .Set("isCorrect", solids[s].expected[f])));
        }
        nodes.push_back(Object("Solid" + std::to_string(s + 1))
                            .With(Component("Lesson4Item").Set("isPrism", solids[s].prism))
                            .Children(faces));
        items.push_back(SolidPath(solid));
    }
    auto text = [](const std::string& name) { return Object(name).With(Component("Text")); };
    return Object("Quiz")
        .With(Component("Lesson4System")
                  .Set("items", items)
                  .Set("selectColor", {kSelect.r, kSelect.g, kSelect.b, kSelect.a})
                  .Set("deselectColor", {kDeselect.r, kDeselect.g, kDeselect.b, kDeselect.a})
                  .Set("canvasMain", "CanvasMain")
                  .Set("questionNumber", "Quiz/Number")
                  .Set("canvasSelectPrism", "Quiz/SelectPrism")
                  .Set("canvasConfirm", "Quiz/Confirm")
                  .Set("canvasResult", "Quiz/Result")
                  .Set("scoreText", "Quiz/Result/Score")
                  .Set("panelSuccess", "Quiz/Result/Success")
                  .Set("panelFail", "Quiz/Result/Fail"))
        .Children({text("Number"), Object("SelectPrism"), Object("Confirm"),
                   Object("Result").Children({text("Score"), Object("Success"), Object("Fail")}),
                   Object("Solids").Children(nodes)});
}

// Builds the quiz scene and drives it by finger and by named operations. Quiz, Face and Colour
// look their objects up at each call, so they stay usable after a test has replaced the app; a
// reference kept from before would not.
class PrismQuizTest : public testing_support::ActivityTest {
protected:
    void Start(const std::vector<Solid>& solids)
    {
        project.File("assets/materials/face.mat", R"({"color": [0.2, 0.4, 0.6, 1]})");
        Open(Objects({Object("CanvasMain"), Object("Hub").With(Component("SystemLock")),
                      Object("Camera").Set("transform", {{"position", {0, 0, -10}}}).With(Component("Camera")),
                      QuizContent(solids)}));
    }
    Lesson4System& Quiz() { return *On<Lesson4System>("Quiz"); }
    Lesson4Surface& Face(int s, int f) { return *On<Lesson4Surface>(FacePath(s, f)); }
    // Reads the material actually drawn rather than sharedMaterial, since a tint goes to the
    // face's own material and the shared one keeps kShared.
    engine::Color Colour(int s, int f) { return On<engine::Renderer>(FacePath(s, f))->drawnMaterial()->color; }

    // A finger's tap on the face through the camera, as a pupil taps it.
    void TapFace(int s, int f)
    {
        auto* camera = On<engine::Camera>("Camera");
        const engine::Vec3 point = camera->WorldToScreenPoint(At(FacePath(s, f))->transform().position());
        Tap({point.x, point.y});
    }
    // Answers the current solid: a prism verdict, and for a prism the faces to tap.
    void Answer(bool prism, const std::vector<int>& faces = {})
    {
        // Read once up front: SelectNotPrism or Confirm moves the quiz on, and the taps must go to
        // the solid that was current when the answer began.
        const int s = Quiz().index;
        if (!prism) {
            Call("Quiz", "SelectNotPrism");
            return;
        }
        // The verdict comes first because the solid ignores taps until it is given, and Confirm
        // comes last because it scores the faces selected by then.
        Call("Quiz", "SelectPrism");
        for (int f : faces)
            TapFace(s, f);
        Call("Quiz", "Confirm");
    }
};

// Solids 1, 3, 5 and 6 are prisms. Solid 4 is a non-prism that still has an expected face, so it
// comes out right only if faces are left out of a non-prism's score. Solid 6 is a prism with no
// expected face, so confirming it without a tap is right.
const std::vector<Solid> kSix = {
    {true, {true, false, true}},  {false, {false, false, false}}, {true, {false, true, false}},
    {false, {true, false, false}}, {true, {true, true, true}},     {true, {false, false, false}},
};

TEST_F(PrismQuizTest, the_start_shows_solid_one_with_every_face_in_its_own_unselected_colour)
{
    Start(kSix);
    EXPECT_FALSE(Shown("CanvasMain"));
    EXPECT_TRUE(Shown("Quiz/SelectPrism"));
    EXPECT_FALSE(Shown("Quiz/Confirm"));
    EXPECT_FALSE(Shown("Quiz/Result"));
    EXPECT_EQ(Quiz().questionNumber->text, "1");
    EXPECT_TRUE(Shown(SolidPath(0)));
    for (int s = 1; s < 6; ++s)
        EXPECT_FALSE(Shown(SolidPath(s))) << s;
    for (int s = 0; s < 6; ++s) {
        // Faces name their solid, but the content gives the solid no list of faces, so a size of
        // three means they were gathered at run time.
        EXPECT_EQ(On<Lesson4Item>(SolidPath(s))->surfaces.size(), 3u);
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(Colour(s, f), kDeselect);
            EXPECT_FALSE(Face(s, f).enabled()) << "the preparation turns every face component off";
        }
    }
}

TEST_F(PrismQuizTest, a_tapped_face_takes_its_own_colour_and_the_shared_material_stays_as_it_was)
{
    Start(kSix);
    auto shared = On<engine::Renderer>(FacePath(0, 0))->sharedMaterial();
    ASSERT_EQ(shared, On<engine::Renderer>(FacePath(0, 1))->sharedMaterial()) << "the faces share one material";
    Call("Quiz", "SelectPrism");
    engine::MemoryLogSink log;
    TapFace(0, 0);
    EXPECT_TRUE(log.Contains("Click => Solid1_Face1"));
    EXPECT_TRUE(Face(0, 0).answer);
    EXPECT_EQ(Colour(0, 0), kSelect);
    EXPECT_EQ(Colour(0, 1), kDeselect);
    EXPECT_EQ(shared->color, kShared);
    // A second tap leaves it unselected.
    TapFace(0, 0);
    EXPECT_FALSE(Face(0, 0).answer);
    EXPECT_EQ(Colour(0, 0), kDeselect);
}

TEST_F(PrismQuizTest, taps_reach_a_face_whose_component_is_disabled_and_only_the_solid_gates_them)
{
    Start(kSix);
    // The component is off throughout this test, so it is the solid's state that decides whether a
    // tap counts.
    ASSERT_FALSE(Face(0, 1).enabled());
    engine::MemoryLogSink log;
    TapFace(0, 1);
    EXPECT_FALSE(Face(0, 1).answer) << "before the prism verdict the solid takes no tap";
    EXPECT_TRUE(log.entries.empty());

    Call("Quiz", "SelectPrism");
    TapFace(0, 1);
    EXPECT_TRUE(Face(0, 1).answer);
    EXPECT_FALSE(Face(0, 1).enabled());

    Call("Quiz", "Back");
    EXPECT_FALSE(Face(0, 1).answer);
    EXPECT_EQ(Colour(0, 1), kDeselect);
    EXPECT_TRUE(Shown("Quiz/SelectPrism"));
    EXPECT_FALSE(Shown("Quiz/Confirm"));
    log.Clear();
    TapFace(0, 1);
    EXPECT_FALSE(Face(0, 1).answer) << "after Back the solid takes no tap";
    EXPECT_TRUE(log.entries.empty());
    // Taps toggle, so the next one also proves the state behind it: had the refused tap after Back
    // counted unseen, the face would now turn off instead of on.
    Call("Quiz", "SelectPrism");
    TapFace(0, 1);
    EXPECT_TRUE(Face(0, 1).answer) << "after a new verdict a face turns selected at its first tap";
}

TEST_F(PrismQuizTest, each_solid_is_scored_by_its_verdict_and_for_a_prism_by_exactly_the_expected_faces)
{
    struct Case {
        const char* what;
        Solid solid;
        bool prism;
        std::vector<int> taps;
        bool right;
    } cases[] = {
        {"a prism called not a prism", {true, {true, false, true}}, false, {}, false},
        {"a prism with exactly its faces", {true, {true, false, true}}, true, {0, 2}, true},
        {"a prism with one expected face left out", {true, {true, false, true}}, true, {0}, false},
        {"a prism with one face too many", {true, {true, false, true}}, true, {0, 1, 2}, false},
        {"a prism with no expected face and none tapped", {true, {false, false, false}}, true, {}, true},
        {"a non-prism called a prism", {false, {false, false, false}}, true, {}, false},
        {"a non-prism called not a prism", {false, {true, false, false}}, false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new app, since Start opens a whole scene. The old app goes first, then
        // the statics are reset, and only then does the next scene open.
        app.reset();
        testing_support::ResetAppStatics();
        Start({c.solid});
        engine::MemoryLogSink log;
        Answer(c.prism, c.taps);
        EXPECT_EQ(Quiz().score, c.right ? 1 : 0);
        EXPECT_TRUE(log.Contains(c.right ? "No. 0 ==> Correct." : "No. 0 ==> Wrong."));
        // A single solid leads straight to the result.
        EXPECT_TRUE(Shown("Quiz/Result"));
        EXPECT_EQ(Shown("Quiz/Result/Success"), c.right);
        EXPECT_EQ(Shown("Quiz/Result/Fail"), !c.right);
        // The line is out of six whatever the number of solids, so a single right one reads "1/6"
        // and still succeeds.
        EXPECT_EQ(Quiz().scoreText->text, std::string(c.right ? "1" : "0") + "/6 คะแนน");
    }
}

TEST_F(PrismQuizTest, four_of_six_right_fail_six_of_six_succeed_and_the_score_line_is_out_of_six)
{
    Start(kSix);
    // Right, right, wrong, right, wrong, right.
    Answer(true, {0, 2});
    EXPECT_EQ(Quiz().questionNumber->text, "2");
    EXPECT_FALSE(Shown(SolidPath(0)));
    EXPECT_TRUE(Shown(SolidPath(1)));
    EXPECT_TRUE(Face(0, 0).answer) << "the solid answered keeps its selections";
    // Solid 2 is no prism, so this is right; solid 3 is one, so the same answer is wrong; solid 4
    // is right again. Solid 5 then expects three faces and gets one, which is wrong, and solid 6
    // expects none. That makes 1, 2, 4 and 6 right, a score of 4.
    Answer(false);
    Answer(false);
    Answer(false);
    Answer(true, {0});
    Answer(true, {});
    EXPECT_EQ(Quiz().score, 4);
    EXPECT_EQ(Quiz().scoreText->text, "4/6 คะแนน");
    EXPECT_TRUE(Shown("Quiz/Result/Fail"));
    EXPECT_FALSE(Shown("Quiz/Result/Success"));
    EXPECT_FALSE(Shown("Quiz/SelectPrism"));
    EXPECT_FALSE(Shown("Quiz/Confirm"));

    Call("Quiz", "Retry");
    EXPECT_EQ(Quiz().questionNumber->text, "1");
    EXPECT_EQ(Quiz().score, 0);
    EXPECT_FALSE(Shown("Quiz/Result"));
    // Answered solids keep their selections until Retry, which therefore has to clear all six and
    // not just the current one.
    for (int s = 0; s < 6; ++s)
        for (int f = 0; f < 3; ++f) {
            EXPECT_FALSE(Face(s, f).answer);
            EXPECT_EQ(Colour(s, f), kDeselect);
        }
    Answer(true, {0, 2});
    Answer(false);
    Answer(true, {1});
    Answer(false);
    Answer(true, {0, 1, 2});
    Answer(true, {});
    EXPECT_EQ(Quiz().scoreText->text, "6/6 คะแนน");
    EXPECT_TRUE(Shown("Quiz/Result/Success"));
    EXPECT_FALSE(Shown("Quiz/Result/Fail"));
}

TEST_F(PrismQuizTest, success_needs_every_solid_right_even_when_there_are_fewer_than_six)
{
    // Two right out of two succeeds although the line reads "2/6": success is measured against the
    // number of solids, the text against a fixed six.
    Start({kSix[0], kSix[1]});
    Answer(true, {0, 2});
    Answer(false);
    EXPECT_EQ(Quiz().scoreText->text, "2/6 คะแนน");
    EXPECT_TRUE(Shown("Quiz/Result/Success"));
}

TEST_F(PrismQuizTest, showing_the_quiz_again_restarts_it_and_end_shows_the_main_canvas_without_reset_requests)
{
    Start(kSix);
    Answer(true, {0, 2});
    Answer(false);
    // Hiding and showing the object is enough to restart; no operation is called. Two answers were
    // given first, so index, score and selections all had something to lose.
    At("Quiz")->SetActive(false);
    At("Quiz")->SetActive(true);
    EXPECT_EQ(Quiz().index, 0);
    EXPECT_EQ(Quiz().score, 0);
    EXPECT_EQ(Quiz().questionNumber->text, "1");
    EXPECT_FALSE(Face(0, 0).answer);

    Call("Quiz", "End");
    EXPECT_TRUE(Shown("CanvasMain"));
    EXPECT_TRUE(Shown("Quiz/SelectPrism")) << "End leaves the quiz's canvases as they are";
    // This is the static flag that the views-of-cubes quiz polls for its reset; End leaves it
    // down.
    EXPECT_FALSE(vantrel::ScriptAnswerBtn::resetAnswer_4);
}

} // namespace
