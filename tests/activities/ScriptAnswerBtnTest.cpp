// The views-of-cubes quiz: its start-up, the open cells of each view, sending views, the score panel
// and the reset requested by the AR screen's close.
#include "activities/lessons/ScriptAnswerBtn.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "platform/core/registry.hpp"

#include <gtest/gtest.h>

using testing_support::AppHarness;
using testing_support::TempProject;
using vantrel::ScriptAnswerBtn;

namespace {

std::string List(const std::string& prefix, int from, int to)
{
    std::string out;
    for (int i = from; i <= to; ++i)
        out += (out.empty() ? "\"" : ", \"") + prefix + std::to_string(i) + "\"";
    return "[" + out + "]";
}

// The quiz's content: the choice layer, four question boxes, 16 cells bound to their tap
// operations, labels, the score panel and "CanvasTop" beside it. `active` shows the quiz's object.
std::string QuizScene(bool active = true)
{
    std::string cells;
    for (int k = 1; k <= 16; ++k)
        cells += std::string(k > 1 ? ", " : "") + "{\"name\": \"Image (" + std::to_string(k) +
                 ")\", \"components\": [{\"type\": \"Image\"}, {\"type\": \"Button\", \"onClick\": " +
                 "[{\"target\": \"Quiz\", \"component\": \"ScriptAnswerBtn\", \"operation\": \"plusbtn" +
                 std::to_string(k) + "\"}]}]}";
    std::string labels;
    for (int k = 0; k <= 16; ++k)
        labels += std::string(k ? ", " : "") + "{\"name\": \"L" + std::to_string(k) +
                  "\", \"components\": [{\"type\": \"Text\"}]}";
    std::string zeros = "[0", none = "[null";
    for (int k = 1; k <= 16; ++k) {
        zeros += ", 0";
        none += ", null";
    }
    zeros += "]";
    none += "]";
    return R"~([{"name": "CanvasTop", "components": [{"type": "Canvas"}]},
      {"name": "Quiz", "active": )~" + std::string(active ? "true" : "false") + R"~(, "components": [{"type": "ScriptAnswerBtn",
        "textint": )~" + zeros + R"~(, "Texts": )~" + List("Quiz/Labels/L", 0, 16) + R"~(,
        "QuestBox": )~" + List("Quiz/Boxes/Q", 1, 4) + R"~(, "Btn": )~" + none + R"~(, "BtnImg": )~" + none + R"~(,
        "BtnScript": )~" + none + R"~(, "BoxChoiA": [null, null], "BoxChoiB": [null, null],
        "CanvasPoint": "Quiz/CanvasPoint", "Point": "Quiz/CanvasPoint/Point", "SelectChoi": "Quiz/SelectChoi",
        "SelectBox": "Quiz/SelectChoi/SelectBox", "Side": "Quiz/Side", "Right": "Quiz/CanvasPoint/Right",
        "Wrong": "Quiz/CanvasPoint/Wrong"}],
       "children": [
        {"name": "SelectChoi", "active": false, "children": [{"name": "SelectBox"},
            {"name": "ChoiA (1)"}, {"name": "ChoiB (1)"}, {"name": "ChoiA (2)"}, {"name": "ChoiB (2)"}]},
        {"name": "Boxes", "children": [{"name": "Q1"}, {"name": "Q2"}, {"name": "Q3"}, {"name": "Q4"}]},
        {"name": "Side", "components": [{"type": "Text"}]},
        {"name": "Cells", "children": [)~" + cells + R"~(]},
        {"name": "Labels", "children": [)~" + labels + R"~(]},
        {"name": "CanvasPoint", "children": [{"name": "Point", "components": [{"type": "Text"}]},
            {"name": "Right"}, {"name": "Wrong"}]}]}])~";
}

class QuizTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ResetAppStatics(); }
    void TearDown() override
    {
        app.reset();
        testing_support::ResetAppStatics();
    }

    void Start(bool active = true)
    {
        project.Scene("Quiz", QuizScene(active));
        app = std::make_unique<AppHarness>(project);
        app->Load("Quiz");
        app->Frames(1);
    }
    ScriptAnswerBtn& Quiz() { return *app->Find("Quiz")->GetComponent<ScriptAnswerBtn>(); }
    bool Shown(const std::string& path) { return app->Find(path) && app->Find(path)->activeInHierarchy(); }
    std::string Label(int slot) { return Quiz().Texts[slot]->text; }

    // Taps a cell through the operation its button is bound to.
    void Tap(int cell, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(engine::CallOperation(Quiz(), "plusbtn" + std::to_string(cell), {}).ok());
    }
    void Enter(int quest, int view)
    {
        const auto& expected = ScriptAnswerBtn::Expected(quest, view);
        for (int cell = 1; cell <= 16; ++cell)
            Tap(cell, expected[cell - 1]);
    }
    void Choose(int quest)
    {
        static const char* ops[] = {"ChoiA1", "ChoiB1", "ChoiA2", "ChoiB2"};
        ASSERT_TRUE(engine::CallOperation(Quiz(), quest <= 2 ? "SelectChoi1" : "SelectChoi2", {}).ok());
        ASSERT_TRUE(engine::CallOperation(Quiz(), ops[quest - 1], {}).ok());
        app->Frames(1);
    }

    TempProject project;
    std::unique_ptr<AppHarness> app;
};

} // namespace

TEST_F(QuizTest, the_start_finds_the_cells_with_slot_zero_as_cell_one_again_and_shows_the_choice)
{
    ScriptAnswerBtn::resetAnswer_4 = true; // raised before the first start: dropped
    Start();
    auto& quiz = Quiz();
    EXPECT_FALSE(ScriptAnswerBtn::resetAnswer_4);
    EXPECT_EQ(quiz.Btn[0].Get(), app->Find("Quiz/Cells/Image (1)"));
    EXPECT_EQ(quiz.Btn[1].Get(), app->Find("Quiz/Cells/Image (1)"));
    EXPECT_EQ(quiz.Btn[16].Get(), app->Find("Quiz/Cells/Image (16)"));
    EXPECT_EQ(quiz.BtnImg[0].Get(), quiz.BtnImg[1].Get());
    EXPECT_EQ(quiz.BtnScript[0].Get(), quiz.BtnScript[1].Get());
    EXPECT_EQ(quiz.BtnClearlock.Get(), app->Find("CanvasTop"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/SelectBox"));
    for (const char* path : {"ChoiA (1)", "ChoiB (1)", "ChoiA (2)", "ChoiB (2)"})
        EXPECT_FALSE(Shown(std::string("Quiz/SelectChoi/") + path)) << path;
    for (const char* path : {"Quiz/Boxes/Q1", "Quiz/Boxes/Q4", "Quiz/CanvasPoint"})
        EXPECT_FALSE(Shown(path)) << path;
    EXPECT_TRUE(Shown("CanvasTop"));
    for (int slot = 0; slot <= 16; ++slot)
        EXPECT_EQ(Label(slot), " ") << slot;

    ASSERT_TRUE(engine::CallOperation(quiz, "SelectChoi2", {}).ok());
    EXPECT_FALSE(Shown("Quiz/SelectChoi/SelectBox"));
    EXPECT_FALSE(Shown("Quiz/SelectChoi/ChoiA (1)"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/ChoiA (2)"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/ChoiB (2)"));
}

TEST_F(QuizTest, each_view_opens_exactly_its_cells_and_cell_one_follows_its_own_rule)
{
    Start();
    for (int quest = 1; quest <= 4; ++quest) {
        Choose(quest);
        for (int view = 0; view < 3; ++view) {
            app->Frames(1);
            auto& quiz = Quiz();
            EXPECT_TRUE(Shown("Quiz/Boxes/Q" + std::to_string(quest)));
            static const char* captions[] = {"ภาพด้านหน้า", "ภาพด้านข้าง", "ภาพด้านบน"};
            EXPECT_EQ(quiz.Side->text, captions[view]);
            const auto& expected = ScriptAnswerBtn::Expected(quest, view);
            for (int cell = 1; cell <= 16; ++cell) {
                const bool open = ScriptAnswerBtn::IsOpen(quest, view, cell);
                EXPECT_EQ(quiz.BtnImg[cell]->enabled(), open) << quest << "/" << view << " cell " << cell;
                EXPECT_EQ(quiz.BtnScript[cell]->enabled(), open) << quest << "/" << view << " cell " << cell;
                // Every expected count lies on an open cell, so each view can be answered.
                if (expected[cell - 1] != 0) {
                    EXPECT_TRUE(open) << quest << "/" << view << " cell " << cell;
                }
            }
            ASSERT_TRUE(engine::CallOperation(quiz, "SendBtn", {}).ok());
        }
        ASSERT_TRUE(engine::CallOperation(Quiz(), "ClosePoint", {}).ok());
    }
    // The front views of questions 3 and 4 open cell 1.
    EXPECT_TRUE(ScriptAnswerBtn::IsOpen(3, 0, 1));
}

TEST_F(QuizTest, taps_count_up_and_tint_the_cell_and_a_count_of_zero_shows_as_a_space)
{
    Start();
    Choose(1);
    Tap(5, 5);
    app->Frames(1);
    EXPECT_EQ(Quiz().textint[5], 5);
    EXPECT_EQ(Label(5), "5");
    EXPECT_EQ(Label(6), " ");
    EXPECT_EQ(Label(0), " ");
    EXPECT_EQ(Quiz().BtnImg[5]->color, ScriptAnswerBtn::kTapped);
    EXPECT_EQ(Quiz().BtnImg[6]->color, ScriptAnswerBtn::kCleared);
    // Five is expected nowhere: the view is wrong, the grid cleared and the quiz goes on.
    Quiz().SendBtn();
    app->Frames(1);
    EXPECT_EQ(Quiz().AnswerPoint, 1);
    EXPECT_EQ(Quiz().PointStudent, 0);
    EXPECT_EQ(Label(5), " ");
    EXPECT_EQ(Quiz().BtnImg[5]->color, ScriptAnswerBtn::kCleared);
}

TEST_F(QuizTest, the_score_panel_follows_the_top_view_with_the_right_panel_only_for_three_of_three)
{
    struct Case {
        int quest;
        std::array<bool, 3> right;
        int score;
    } cases[] = {
        {1, {true, true, true}, 3}, {2, {true, true, true}, 3}, {3, {true, true, true}, 3},
        {4, {true, true, true}, 3}, {2, {true, false, true}, 2}, {4, {false, false, false}, 0},
    };
    Start();
    for (const auto& c : cases) {
        Choose(c.quest);
        for (int view = 0; view < 3; ++view) {
            EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
            if (c.right[view])
                Enter(c.quest, view);
            else
                Tap(1, 1); // a count above the expected number is wrong too
            Quiz().SendBtn();
        }
        auto& quiz = Quiz();
        EXPECT_TRUE(Shown("Quiz/CanvasPoint")) << c.quest;
        EXPECT_FALSE(Shown("CanvasTop"));
        EXPECT_EQ(quiz.Point->text, "ได้คะแนนทั้งหมด " + std::to_string(c.score) + " คะแนน");
        EXPECT_EQ(Shown("Quiz/CanvasPoint/Right"), c.score == 3);
        EXPECT_EQ(Shown("Quiz/CanvasPoint/Wrong"), c.score != 3);
        EXPECT_EQ(quiz.Quest, 0);
        EXPECT_EQ(quiz.AnswerPoint, 0);
        EXPECT_EQ(quiz.PointStudent, c.score);
        // A send with no question running changes nothing.
        quiz.SendBtn();
        EXPECT_EQ(quiz.PointStudent, c.score);
        EXPECT_TRUE(Shown("Quiz/CanvasPoint"));

        quiz.ClosePoint();
        EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
        EXPECT_TRUE(Shown("CanvasTop"));
        EXPECT_TRUE(Shown("Quiz/SelectChoi"));
        EXPECT_EQ(quiz.PointStudent, 0);
    }
}

TEST_F(QuizTest, a_send_before_a_question_is_chosen_changes_nothing)
{
    Start();
    Tap(5);
    Quiz().SendBtn();
    EXPECT_EQ(Quiz().AnswerPoint, 0);
    EXPECT_EQ(Quiz().textint[5], 1);
    EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
}

TEST_F(QuizTest, the_hubs_close_resets_the_quiz_on_its_next_active_frame)
{
    Start();
    Choose(3);
    Enter(3, 0);
    Quiz().SendBtn();
    Quiz().SendBtn();
    Quiz().SendBtn();
    ASSERT_TRUE(Shown("Quiz/CanvasPoint"));
    ASSERT_FALSE(Shown("CanvasTop"));

    // Hidden, the quiz does not poll; shown again, it resets on its first frame.
    app->Find("Quiz")->SetActive(false);
    ScriptAnswerBtn::resetAnswer_4 = true;
    app->Frames(2);
    EXPECT_TRUE(ScriptAnswerBtn::resetAnswer_4);
    engine::GameObject* quizObject = nullptr;
    for (auto* root : app->engine->Roots())
        if (root->name == "Quiz")
            quizObject = root;
    ASSERT_NE(quizObject, nullptr);
    quizObject->SetActive(true);
    app->Frames(1);
    EXPECT_FALSE(ScriptAnswerBtn::resetAnswer_4);
    EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
    EXPECT_FALSE(Shown("Quiz/CanvasPoint/Wrong"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/SelectBox"));
    EXPECT_EQ(Quiz().PointStudent, 0);
    EXPECT_EQ(Quiz().Quest, 0);
}
