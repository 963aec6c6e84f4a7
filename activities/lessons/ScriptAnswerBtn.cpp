/*
 * Runs the quiz as a small state machine on `Quest` (0 for none, else 1 to 4) and `AnswerPoint`
 * (the view, 0 to 2). Taps raise counts in `textint`, and `Update` redraws captions, open cells
 * and numbers from that state each frame, so the other methods mostly just change state. `SendBtn`
 * compares the counts with a fixed table, moves to the next view and shows the score after the
 * third. `ClosePoint` or a reset request then brings back the choice of solids.
 */
#include "activities/lessons/ScriptAnswerBtn.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/Verdict.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/core/numbered.hpp"

#include <string>

namespace vantrel {

using activity::SetShown;
using activity::Slot;

const engine::Color ScriptAnswerBtn::kCleared{1, 1, 1, 1};
const engine::Color ScriptAnswerBtn::kTapped{171 / 255.f, 219 / 255.f, 162 / 255.f, 1};

namespace {

// Rows of the two tables, each a question's three views; a view is written as its cells 1 to 16,
// four rows of four.
const char* const kOpenCells[4][3] = {
    {"0000111011101110", "0000110011001100", "0000000011101110"},
    {"0000111011101110", "0000111011101110", "0000111011101110"},
    {"1100110011001100", "1110111011101110", "0000110011001100"},
    {"1100110011001100", "1110111011101110", "0000110011001100"},
};

// The count each cell must have, as one digit per cell in the layout of the table above. In
// question 1's front view cell 5 must hold 1 and cell 13 must hold 2. Every non-zero digit lies on
// a cell that is open in the table above; keep it so when editing, because a closed cell's button
// is disabled and its count could not be entered.
const char* const kExpectedGrids[4][3] = {
    {"0000100011002110", "0000010002001300", "0000000032101000"},
    {"0000100011003110", "0000010002001310", "0000100032101000"},
    {"1100210023002300", "0200120022102210", "0000020044003200"},
    {"1100210033003300", "0200120022202220", "0000220044003200"},
};

// Indexed by `AnswerPoint`, so the order (front, side, top) must match the columns of both tables.
const char* const kViewCaptions[3] = {"ภาพด้านหน้า", "ภาพด้านข้าง", "ภาพด้านบน"};

bool IsQuestion(int quest) { return quest >= 1 && quest <= 4; }
bool IsView(int view) { return view >= 0 && view <= 2; }

} // namespace

// Question and cell count from 1, the view from 0, and none is range-checked here, so callers test
// them first. `IsOpen(1, 0, 5)` reads character 4 of "0000111011101110", a '1', so the cell is
// open.
bool ScriptAnswerBtn::IsOpen(int quest, int view, int cell)
{
    return kOpenCells[quest - 1][view][cell - 1] == '1';
}

// The digits are turned into numbers once, on the first call; the returned reference stays valid
// because the table is static. The arguments have the same ranges as in `IsOpen`.
const std::array<int, ScriptAnswerBtn::kCells>& ScriptAnswerBtn::Expected(int quest, int view)
{
    static const auto grids = [] {
        std::array<std::array<std::array<int, kCells>, 3>, 4> g{};
        for (int q = 0; q < 4; ++q)
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < kCells; ++c)
                    g[q][v][c] = kExpectedGrids[q][v][c] - '0';
        return g;
    }();
    return grids[quest - 1][view];
}

void ScriptAnswerBtn::Start()
{
    BtnClearlock = activity::FindCanvasTop();
    Right->SetActive(false);
    Wrong->SetActive(false);
    BtnClearlock->SetActive(true);
    // Drops a request raised before this content started, which would otherwise trigger a reset in
    // the first `Update`.
    activity::DropResetRequest(resetAnswer_4);
    SelectChoi->SetActive(true);
    PointStudent = 0;
    // Must run before `resetBtn`, which colours the images collected here.
    GetName();
    resetBtn();
    Quest = 0;
    AnswerPoint = 0;
    CanvasPoint->SetActive(false);
}

void ScriptAnswerBtn::GetName()
{
    engine::FindNumbered(BoxChoiA, "ChoiA", 1, 2, engine::NumberedSlots::FromZero);
    engine::FindNumbered(BoxChoiB, "ChoiB", 1, 2, engine::NumberedSlots::FromZero);
    for (size_t pair = 0; pair < 2; ++pair) {
        SetShown(BoxChoiA, pair, false);
        SetShown(BoxChoiB, pair, false);
    }
    // Slot 0 is no cell of its own: it holds cell 1 again.
    engine::FindNumbered(Btn, "Image", 1, kCells, engine::NumberedSlots::ByNumber);
    for (size_t slot = 0; slot <= kCells; ++slot) {
        Slot(BtnImg, slot) = Btn[slot]->GetComponent<engine::Image>();
        Slot(BtnScript, slot) = Btn[slot]->GetComponent<engine::Button>();
    }
    for (size_t box = 0; box < 4; ++box)
        SetShown(QuestBox, box, false);
}

// Clears slot 0 along with the cells: its image is cell 1's, and its count is shown by `UpdateBtn`
// too.
void ScriptAnswerBtn::resetBtn()
{
    for (size_t slot = 0; slot <= kCells; ++slot)
        Slot(textint, slot) = 0;
    for (const auto& image : BtnImg)
        image->color = kCleared;
}

// With no question chosen, boxes and cells keep their last state and only the numbers are redrawn.
void ScriptAnswerBtn::UpdateBtn()
{
    if (IsQuestion(Quest)) {
        for (int box = 0; box < 4; ++box)
            SetShown(QuestBox, box, box == Quest - 1);
        if (IsView(AnswerPoint)) {
            Side->text = kViewCaptions[AnswerPoint];
            // Cells 1 to 16 only: slot 0 is cell 1 again and follows cell 1's rule through it.
            for (int cell = 1; cell <= kCells; ++cell) {
                const bool open = IsOpen(Quest, AnswerPoint, cell);
                Slot(BtnImg, cell)->SetEnabled(open);
                Slot(BtnScript, cell)->SetEnabled(open);
            }
        }
    }
    for (size_t slot = 0; slot <= kCells; ++slot) {
        const int count = Slot(textint, slot);
        // An untouched cell shows a blank rather than 0.
        Slot(Texts, slot)->text = count == 0 ? " " : std::to_string(count);
    }
}

void ScriptAnswerBtn::Update()
{
    UpdateBtn();
    activity::PollResetRequest(resetAnswer_4, [this] { resetAnswer(); });
}

// Pair 0 leads to questions 1 and 2, pair 1 to questions 3 and 4. Both pairs are hidden first, so
// one is shown at a time.
void ScriptAnswerBtn::OpenPair(size_t pair)
{
    for (size_t p = 0; p < 2; ++p) {
        SetShown(BoxChoiA, p, false);
        SetShown(BoxChoiB, p, false);
    }
    SetShown(BoxChoiA, pair, true);
    SetShown(BoxChoiB, pair, true);
    SelectBox->SetActive(false);
}

void ScriptAnswerBtn::StartQuestion(int quest)
{
    Quest = quest;
    SelectChoi->SetActive(false);
}

// A count has no upper limit and no tap lowers it; one tap too many stays until the counts are
// cleared by sending or by a reset.
void ScriptAnswerBtn::plusbtn(int cell)
{
    ++Slot(textint, cell);
    Slot(BtnImg, cell)->color = kTapped;
}

// Ignored until a question is chosen. All 16 cells must match for the view to score, with no part
// marks, and the quiz moves on either way, so a wrong view cannot be tried again. Two right views
// out of three end with `PointStudent` at 2 and the `Wrong` panel.
void ScriptAnswerBtn::SendBtn()
{
    if (!IsQuestion(Quest) || !IsView(AnswerPoint))
        return;
    const auto& expected = Expected(Quest, AnswerPoint);
    bool right = true;
    for (int cell = 1; cell <= kCells; ++cell)
        right = right && Slot(textint, cell) == expected[cell - 1];
    if (right) {
        resetBtn();
        ++AnswerPoint;
        ++PointStudent;
    } else {
        ++AnswerPoint;
    }
    resetBtn();
    // After the top view `AnswerPoint` has gone from 2 to 3. Setting `Quest` back to 0 makes
    // further sends do nothing while the score is up; `PointStudent` is kept until `ClosePoint`.
    if (AnswerPoint == 3) {
        CanvasPoint->SetActive(true);
        BtnClearlock->SetActive(false);
        Point->text = "ได้คะแนนทั้งหมด " + std::to_string(PointStudent) + " คะแนน";
        activity::ShowVerdict({Right, Wrong, activity::PanelOrder::SuccessFirst}, PointStudent == 3);
        AnswerPoint = 0;
        resetBtn();
        Quest = 0;
    }
}

void ScriptAnswerBtn::ClosePoint()
{
    CanvasPoint->SetActive(false);
    Right->SetActive(false);
    Wrong->SetActive(false);
    PointStudent = 0;
    SelectChoi->SetActive(true);
    SelectBox->SetActive(true);
    BtnClearlock->SetActive(true);
    activity::DropResetRequest(resetAnswer_4);
}

// A reset can arrive in the middle of a question, so the question, view and counts are cleared
// here as well; `ClosePoint` alone leaves them.
void ScriptAnswerBtn::resetAnswer()
{
    Quest = 0;
    AnswerPoint = 0;
    ClosePoint();
    resetBtn();
    activity::DropResetRequest(resetAnswer_4);
}

void ScriptAnswerBtn::Describe(engine::TypeBuilder<ScriptAnswerBtn>& t)
{
    t.Field(VANTREL_MEMBER(ScriptAnswerBtn, textint))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Texts))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Quest))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, QuestBox))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Btn))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, BtnImg))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, PointStudent))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, CanvasPoint))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Point))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, SelectChoi))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, AnswerPoint))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Side))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, BtnScript))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, BoxChoiA))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, BoxChoiB))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, SelectBox))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, BtnClearlock))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Right))
        .Field(VANTREL_MEMBER(ScriptAnswerBtn, Wrong))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, SelectChoi1))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, SelectChoi2))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, ChoiA1))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, ChoiB1))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, ChoiA2))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, ChoiB2))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, SendBtn))
        .Op(VANTREL_MEMBER(ScriptAnswerBtn, ClosePoint));
    // Registers the tap for cells 1 to 16 only, so slot 0 never gets a count of its own.
    t.OpRange("plusbtn", 1, kCells, &ScriptAnswerBtn::plusbtn);
}

VANTREL_CONTENT_COMPONENT(ScriptAnswerBtn)

} // namespace vantrel
