// The views-of-cubes quiz: its start-up, the open cells of each view, sending views, the score panel
// and the reset requested by the AR screen's close.
#include "activities/lessons/ScriptAnswerBtn.hpp"

#include "../support/ActivityFixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>

using namespace testing_support::scene;
using vantrel::ScriptAnswerBtn;

namespace {

// The cells each question's views open, by cell number: front, side, top.
const std::set<int> kOpen[4][3] = {
    {{5, 6, 7, 9, 10, 11, 13, 14, 15}, {5, 6, 9, 10, 13, 14}, {9, 10, 11, 13, 14, 15}},
    {{5, 6, 7, 9, 10, 11, 13, 14, 15}, {5, 6, 7, 9, 10, 11, 13, 14, 15}, {5, 6, 7, 9, 10, 11, 13, 14, 15}},
    {{1, 2, 5, 6, 9, 10, 13, 14}, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}, {5, 6, 9, 10, 13, 14}},
    {{1, 2, 5, 6, 9, 10, 13, 14}, {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}, {5, 6, 9, 10, 13, 14}},
};

// The right counts of cells 1 to 16 of each view, as four rows of four: front, side, top.
const char* const kRight[4][3] = {
    {"0000 / 1000 / 1100 / 2110", "0000 / 0100 / 0200 / 1300", "0000 / 0000 / 3210 / 1000"},
    {"0000 / 1000 / 1100 / 3110", "0000 / 0100 / 0200 / 1310", "0000 / 1000 / 3210 / 1000"},
    {"1100 / 2100 / 2300 / 2300", "0200 / 1200 / 2210 / 2210", "0000 / 0200 / 4400 / 3200"},
    {"1100 / 2100 / 3300 / 3300", "0200 / 1200 / 2220 / 2220", "0000 / 2200 / 4400 / 3200"},
};

// Counts of cells 1 to 16 (index 0 is cell 1).
using Grid = std::array<int, 16>;

// quest counts from 1 and view from 0. Digits are taken in order and the spaces and slashes
// skipped, so each text must hold exactly sixteen digits, one per cell, and no count above 9 can
// be written. For question 1's side view, "0000 / 0100 / 0200 / 1300" gives cell 6 a 1, cell 10 a
// 2, cell 13 a 1 and cell 14 a 3; the rest stay 0.
Grid RightGrid(int quest, int view)
{
    Grid grid{};
    int cell = 0;
    for (const char* c = kRight[quest - 1][view]; *c; ++c)
        if (*c >= '0' && *c <= '9')
            grid[cell++] = *c - '0';
    return grid;
}

const char* const kCaptions[3] = {"ภาพด้านหน้า", "ภาพด้านข้าง", "ภาพด้านบน"};

// The quiz's content on a screen-space canvas: the choice layer, four question boxes, 16 cells in
// four rows of four, each bound to its tap operation, the labels, the score panel, and "CanvasTop"
// beside it. `active` shows the quiz's object.
Node QuizContent(bool active = true)
{
    auto cell = [](Node node, int k) {
        // Cells run from left to right and from top to bottom. Cell 6 gets column 1 and row 1, so
        // it is centred at (-100, 100); with centres 200 apart and cells 150 wide, a gap of 50
        // keeps a tap inside one cell.
        const int column = (k - 1) % 4, row = (k - 1) / 4;
        engine::Json tap = {{"target", "Quiz"}, {"component", "ScriptAnswerBtn"},
                            {"operation", "plusbtn" + std::to_string(k)}};
        return node.Set("rect", {{"anchoredPosition", {-300 + 200 * column, 300 - 200 * row}}, {"sizeDelta", {150, 150}}})
            .With(Component("Image"))
            .With(Component("Button").Set("onClick", engine::Json::array({tap})));
    };
    auto text = [](Node node, int) { return node.With(Component("Text")); };
    // The lists have 17 slots for 16 cells, so that from 1 up a slot number equals its cell
    // number; slot 0 is extra. Btn, BtnImg and BtnScript are left null because the quiz finds the
    // cells itself at its start.
    return Object("Quiz")
        .Active(active)
        .Set("rect", {{"sizeDelta", {1080, 1920}}})
        .With(Component("Canvas"))
        .With(Component("ScriptAnswerBtn")
                  .Set("textint", Repeat(0, 17))
                  .Set("Texts", Paths("Quiz/Labels/L", 0, 16))
                  .Set("QuestBox", Paths("Quiz/Boxes/Q", 1, 4))
                  .Set("Btn", Repeat(nullptr, 17))
                  .Set("BtnImg", Repeat(nullptr, 17))
                  .Set("BtnScript", Repeat(nullptr, 17))
                  .Set("BoxChoiA", Repeat(nullptr, 2))
                  .Set("BoxChoiB", Repeat(nullptr, 2))
                  .Set("CanvasPoint", "Quiz/CanvasPoint")
                  .Set("Point", "Quiz/CanvasPoint/Point")
                  .Set("SelectChoi", "Quiz/SelectChoi")
                  .Set("SelectBox", "Quiz/SelectChoi/SelectBox")
                  .Set("Side", "Quiz/Side")
                  .Set("Right", "Quiz/CanvasPoint/Right")
                  .Set("Wrong", "Quiz/CanvasPoint/Wrong"))
        .Children({
            Object("SelectChoi").Inactive().Children({Object("SelectBox"), Object("ChoiA (1)"), Object("ChoiB (1)"),
                                                      Object("ChoiA (2)"), Object("ChoiB (2)")}),
            Object("Boxes").Children(Numbered("Q", 1, 4)),
            Object("Side").With(Component("Text")),
            Object("Cells").Children(Numbered("Image (", 1, 16, cell, ")")),
            Object("Labels").Children(Numbered("L", 0, 16, text)),
            Object("CanvasPoint").Children({Object("Point").With(Component("Text")), Object("Right"), Object("Wrong")}),
        });
}

// Drives the quiz mostly through its named operations. Those skip the finger's hit test, so they
// also count on cells that are closed; the test of open and closed cells uses Press and Tap
// instead.
class QuizTest : public testing_support::ActivityTest {
protected:
    void Start(bool active = true) { Open(Objects({Object("CanvasTop").With(Component("Canvas")), QuizContent(active)})); }
    // Finds the quiz by name alone, so it also works when the quiz sits under "Marker".
    ScriptAnswerBtn& Quiz() { return *engine::GameObject::Find("Quiz")->GetComponent<ScriptAnswerBtn>(); }
    std::string Label(int slot) { return Quiz().Texts[slot]->text; }
    std::string CellPath(int cell) { return "Quiz/Cells/Image (" + std::to_string(cell) + ")"; }

    // Taps a cell through the operation its button is bound to.
    void TapCell(int cell, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            Call("Quiz", "plusbtn" + std::to_string(cell));
    }
    void Enter(const Grid& grid)
    {
        // Adds to the counts already there, so the grid must be clear beforehand, as it is after a
        // view is sent. Zero counts make no call.
        for (int cell = 1; cell <= 16; ++cell)
            TapCell(cell, grid[cell - 1]);
    }
    void Send() { Call("Quiz", "SendBtn"); }
    void Choose(int quest)
    {
        // Questions 1 and 2 lie behind the first choice, 3 and 4 behind the second; question 3
        // calls SelectChoi2 and then ChoiA2. The frame afterwards lets the quiz update before a
        // test looks at the cells.
        static const char* ops[] = {"ChoiA1", "ChoiB1", "ChoiA2", "ChoiB2"};
        Call("Quiz", quest <= 2 ? "SelectChoi1" : "SelectChoi2");
        Call("Quiz", ops[quest - 1]);
        Frames(1);
    }
};

} // namespace

TEST_F(QuizTest, the_start_finds_the_cells_with_slot_zero_as_cell_one_again_and_shows_the_choice)
{
    ScriptAnswerBtn::resetAnswer_4 = true; // raised before the first start: dropped
    Start();
    auto& quiz = Quiz();
    EXPECT_FALSE(ScriptAnswerBtn::resetAnswer_4);
    EXPECT_EQ(quiz.Btn[0].Get(), At("Quiz/Cells/Image (1)"));
    EXPECT_EQ(quiz.Btn[1].Get(), At("Quiz/Cells/Image (1)"));
    EXPECT_EQ(quiz.Btn[16].Get(), At("Quiz/Cells/Image (16)"));
    EXPECT_EQ(quiz.BtnImg[0].Get(), quiz.BtnImg[1].Get());
    EXPECT_EQ(quiz.BtnScript[0].Get(), quiz.BtnScript[1].Get());
    // The content never sets BtnClearlock; the quiz finds "CanvasTop" itself, and later hides it
    // while the score panel is up.
    EXPECT_EQ(quiz.BtnClearlock.Get(), At("CanvasTop"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/SelectBox"));
    for (const char* path : {"ChoiA (1)", "ChoiB (1)", "ChoiA (2)", "ChoiB (2)"})
        EXPECT_FALSE(Shown(std::string("Quiz/SelectChoi/") + path)) << path;
    for (const char* path : {"Quiz/Boxes/Q1", "Quiz/Boxes/Q4", "Quiz/CanvasPoint"})
        EXPECT_FALSE(Shown(path)) << path;
    EXPECT_TRUE(Shown("CanvasTop"));
    // A blank label holds one space, not an empty string, and slot 0 is no exception.
    for (int slot = 0; slot <= 16; ++slot)
        EXPECT_EQ(Label(slot), " ") << slot;

    Call("Quiz", "SelectChoi2");
    EXPECT_FALSE(Shown("Quiz/SelectChoi/SelectBox"));
    EXPECT_FALSE(Shown("Quiz/SelectChoi/ChoiA (1)"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/ChoiA (2)"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/ChoiB (2)"));
}

TEST_F(QuizTest, each_view_opens_exactly_its_cells_to_the_finger_and_a_closed_cell_counts_no_tap)
{
    Start();
    for (int quest = 1; quest <= 4; ++quest) {
        Choose(quest);
        for (int view = 0; view < 3; ++view) {
            Frames(1);
            SCOPED_TRACE("question " + std::to_string(quest) + ", view " + std::to_string(view));
            auto& quiz = Quiz();
            EXPECT_TRUE(Shown("Quiz/Boxes/Q" + std::to_string(quest)));
            EXPECT_EQ(quiz.Side->text, kCaptions[view]);
            for (int cell = 1; cell <= 16; ++cell) {
                const bool open = kOpen[quest - 1][view].count(cell) == 1;
                EXPECT_EQ(quiz.BtnImg[cell]->enabled(), open) << "cell " << cell;
                EXPECT_EQ(quiz.BtnScript[cell]->enabled(), open) << "cell " << cell;
                // A finger on the cell's centre: an open cell counts the tap, a closed one nothing.
                if (open) {
                    Press(CellPath(cell));
                } else {
                    const auto rect = engine::UiScreenRect(*At(CellPath(cell)));
                    ASSERT_TRUE(rect.has_value());
                    Tap({rect->x + rect->width / 2, rect->y + rect->height / 2});
                }
                // One is the expected count in every view only because each send clears the grid.
                // Without that, cell 9, open in all views of question 1, would already stand at 2
                // in the second.
                EXPECT_EQ(Quiz().textint[cell], open ? 1 : 0) << "cell " << cell;
            }
            Send();
        }
        Call("Quiz", "ClosePoint");
    }
}

TEST_F(QuizTest, taps_count_up_and_tint_the_cell_and_a_count_of_zero_shows_as_a_space)
{
    Start();
    Choose(1);
    TapCell(5, 5);
    Frames(1);
    EXPECT_EQ(Quiz().textint[5], 5);
    EXPECT_EQ(Label(5), "5");
    EXPECT_EQ(Label(6), " ");
    EXPECT_EQ(Label(0), " ");
    const engine::Color tint{171 / 255.f, 219 / 255.f, 162 / 255.f, 1}, white{1, 1, 1, 1};
    EXPECT_EQ(Quiz().BtnImg[5]->color, tint);
    EXPECT_EQ(Quiz().BtnImg[6]->color, white);
    // Five is expected nowhere: the view is wrong, the grid cleared and the quiz goes on.
    Send();
    Frames(1);
    // AnswerPoint counts the views sent and PointStudent those that were right, so a wrong view
    // raises only the first.
    EXPECT_EQ(Quiz().AnswerPoint, 1);
    EXPECT_EQ(Quiz().PointStudent, 0);
    EXPECT_EQ(Label(5), " ");
    EXPECT_EQ(Quiz().BtnImg[5]->color, white);
}

TEST_F(QuizTest, only_the_whole_right_grid_scores_and_one_cell_off_by_one_is_a_wrong_view)
{
    Start();
    for (int quest = 1; quest <= 4; ++quest) {
        SCOPED_TRACE("question " + std::to_string(quest));
        Choose(quest);
        for (int view = 0; view < 3; ++view) {
            Enter(RightGrid(quest, view));
            Send();
            EXPECT_EQ(Quiz().PointStudent, view + 1);
        }
        EXPECT_EQ(Quiz().Point->text, "ได้คะแนนทั้งหมด 3 คะแนน");
        Call("Quiz", "ClosePoint");

        // The same grids with one cell one too high, or one too low where the right count is not 0.
        for (int cell = 1; cell <= 16; ++cell)
            for (int change : {+1, -1}) {
                // Lowering a cell that is 0 in all three views would leave every grid right and
                // the score at 3, so the case is skipped. In question 1 that holds for cell 16.
                // Past this point at least one view gets changed, which is why the wrong panel can
                // be expected below.
                if (change < 0 && RightGrid(quest, 0)[cell - 1] == 0 && RightGrid(quest, 1)[cell - 1] == 0 &&
                    RightGrid(quest, 2)[cell - 1] == 0)
                    continue;
                Choose(quest);
                // Counts the views spoiled, each of which costs a point. Raising spoils all three,
                // for a score of 0. Lowering cell 5 in question 1 spoils only the front view,
                // where its count is 1; side and top go in unchanged, and the score is 2.
                int changed = 0;
                for (int view = 0; view < 3; ++view) {
                    Grid grid = RightGrid(quest, view);
                    if (grid[cell - 1] + change >= 0) {
                        grid[cell - 1] += change;
                        ++changed;
                    }
                    // A raised cell may be closed in this view, such as cell 16; Enter still
                    // reaches it because it calls the operation and does not tap.
                    Enter(grid);
                    Send();
                }
                EXPECT_EQ(Quiz().Point->text, "ได้คะแนนทั้งหมด " + std::to_string(3 - changed) + " คะแนน")
                    << "cell " << cell << " changed by " << change;
                EXPECT_TRUE(Shown("Quiz/CanvasPoint/Wrong")) << "cell " << cell << " changed by " << change;
                Call("Quiz", "ClosePoint");
            }
    }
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
    // One start serves all six cases, so each after the first also relies on ClosePoint having
    // left the quiz ready for a new question.
    Start();
    for (const auto& c : cases) {
        Choose(c.quest);
        for (int view = 0; view < 3; ++view) {
            EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
            // A single count in cell 1 spoils the view either way. In question 2's side view cell
            // 1 should be 0; in question 4's front view it should be 1, and there the view fails
            // on the other cells, which stay empty.
            if (c.right[view])
                Enter(RightGrid(c.quest, view));
            else
                TapCell(1, 1); // a count above the expected number is wrong too
            Send();
        }
        auto& quiz = Quiz();
        EXPECT_TRUE(Shown("Quiz/CanvasPoint")) << c.quest;
        EXPECT_FALSE(Shown("CanvasTop"));
        EXPECT_EQ(quiz.Point->text, "ได้คะแนนทั้งหมด " + std::to_string(c.score) + " คะแนน");
        EXPECT_EQ(Shown("Quiz/CanvasPoint/Right"), c.score == 3);
        EXPECT_EQ(Shown("Quiz/CanvasPoint/Wrong"), c.score != 3);
        // The third send ends the question, but the score stays until ClosePoint, so the extra
        // send below can be seen to leave it alone.
        EXPECT_EQ(quiz.Quest, 0);
        EXPECT_EQ(quiz.AnswerPoint, 0);
        EXPECT_EQ(quiz.PointStudent, c.score);
        // A send with no question running changes nothing.
        Send();
        EXPECT_EQ(quiz.PointStudent, c.score);
        EXPECT_TRUE(Shown("Quiz/CanvasPoint"));

        Call("Quiz", "ClosePoint");
        EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
        EXPECT_TRUE(Shown("CanvasTop"));
        EXPECT_TRUE(Shown("Quiz/SelectChoi"));
        EXPECT_EQ(quiz.PointStudent, 0);
    }
}

TEST_F(QuizTest, a_send_before_a_question_is_chosen_changes_nothing)
{
    Start();
    // The operation counts even without a question. That leaves a 1 in cell 5, and its survival
    // below shows that the ignored send did not clear the grid.
    TapCell(5);
    Send();
    EXPECT_EQ(Quiz().AnswerPoint, 0);
    EXPECT_EQ(Quiz().textint[5], 1);
    EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
}

TEST_F(QuizTest, the_hubs_close_resets_the_quiz_on_its_next_active_frame)
{
    Start();
    Choose(3);
    // The front view is right and the two empty grids sent after it are wrong, so the panel opens
    // with a score of 1 and the wrong panel showing. The reset then has something to undo in each.
    Enter(RightGrid(3, 0));
    Send();
    Send();
    Send();
    ASSERT_TRUE(Shown("Quiz/CanvasPoint"));
    ASSERT_FALSE(Shown("CanvasTop"));

    // Hidden, the quiz does not poll; shown again, it resets on its first frame.
    At("Quiz")->SetActive(false);
    // The flag is static, so it can be raised while the quiz is hidden, and it stays raised until
    // a frame in which the quiz is active takes it.
    ScriptAnswerBtn::resetAnswer_4 = true;
    Frames(2);
    EXPECT_TRUE(ScriptAnswerBtn::resetAnswer_4);
    At("Quiz")->SetActive(true);
    Frames(1);
    EXPECT_FALSE(ScriptAnswerBtn::resetAnswer_4);
    EXPECT_FALSE(Shown("Quiz/CanvasPoint"));
    EXPECT_FALSE(Shown("Quiz/CanvasPoint/Wrong"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi"));
    EXPECT_TRUE(Shown("Quiz/SelectChoi/SelectBox"));
    EXPECT_EQ(Quiz().PointStudent, 0);
    EXPECT_EQ(Quiz().Quest, 0);
}

TEST_F(QuizTest, the_quiz_placed_under_a_marker_at_run_time_starts_and_scores_as_it_does_in_a_scene)
{
    Open(Objects({Object("CanvasTop").With(Component("Canvas")), Object("Marker")}));
    ASSERT_NE(Adopt(QuizContent().Data(), "Marker"), nullptr);
    Frames(1);
    EXPECT_EQ(Quiz().Btn[1].Get(), At("Marker/Quiz/Cells/Image (1)"));
    EXPECT_TRUE(Shown("Marker/Quiz/SelectChoi"));
    Call("Marker/Quiz", "SelectChoi1");
    Call("Marker/Quiz", "ChoiA1");
    Frames(1);
    for (int view = 0; view < 3; ++view) {
        // The buttons are pressed by finger, so a score of 3 also needs each binding, whose target
        // is written as "Quiz", to reach the quiz under the marker. In the front view cell 13 is
        // pressed twice and cells 5, 9, 10, 14 and 15 once.
        for (int cell = 1; cell <= 16; ++cell)
            for (int i = 0; i < RightGrid(1, view)[cell - 1]; ++i)
                Press("Marker/Quiz/Cells/Image (" + std::to_string(cell) + ")");
        Call("Marker/Quiz", "SendBtn");
        Frames(1);
    }
    EXPECT_EQ(Field("Marker/Quiz", "ScriptAnswerBtn", "PointStudent"), 3);
    EXPECT_TRUE(Shown("Marker/Quiz/CanvasPoint/Right"));
}
