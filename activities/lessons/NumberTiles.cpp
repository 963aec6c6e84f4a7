/*
 * Moves number tiles about and scores two puzzles made of them. In the sum squares a drop reaches
 * Dropped, which has the board in SudokuSystem::instance total its lines, colour them against
 * answerN and open the chooser's result canvas once they are all right. In Lesson2_9 the check
 * compares the tile in each cell with the number at the same place in answer. Both read the cells'
 * item references, so these must agree with where the tiles lie.
 */
#include "activities/lessons/NumberTiles.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/Verdict.hpp"
#include "platform/core/text.hpp"

#include <string>

namespace vantrel {

// ---- Tiles -------------------------------------------------------------------------------------

void SudokuItem::Reset()
{
    // The cell's own record is left to the board, which empties its cells itself.
    transform().SetLocalPosition(firstPos);
    // The link between tile and cell is held on both sides, so a reset is complete only with the
    // cells emptied too, as SudokuSystem::Prepare does.
    cell = nullptr;
}

void SudokuItem::TradePlaces(SudokuItem& other)
{
    // This tile must take the other's place before the other moves. In the reverse order the other
    // would already be at originPos and both tiles would end there.
    transform().SetPosition(other.transform().position());
    other.transform().SetPosition(piece.originPos);
}

void SudokuItem::MoveInto(SudokuCell& target) { transform().SetPosition(target.transform().position()); }

void SudokuItem::GoBack() { piece.GoBack(transform(), engine::DragPiece::Pose::Position); }

void SudokuItem::Dropped()
{
    // There is no board to re-sum until a SudokuSystem has been prepared, so a drop before that
    // changes no sums.
    if (SudokuSystem* board = SudokuSystem::instance.Get())
        board->CheckAnswer();
}

// ---- Sum squares -------------------------------------------------------------------------------

int SudokuSum::CheckSum()
{
    // Empty cells add nothing: tiles 2 and 7 beside a gap give 9. The text is refreshed on every
    // call, so a line shows its running sum while it is being filled.
    int sum = 0;
    for (const auto& c : sumCells)
        if (SudokuItem* tile = c->item.Get())
            sum += tile->n;
    sumText->text = std::to_string(sum);
    return sum;
}

void SudokuSum::SetCorrect(bool isCorrect)
{
    // A board shown for the first time is prepared before the lines under it are created, so a
    // line takes its image at its first verdict if it has not been created yet.
    if (!image)
        image = GetComponent<engine::Image>();
    // The colours belong to the board in instance, which Prepare sets before it checks the lines.
    SudokuSystem& board = *SudokuSystem::instance;
    image->color = isCorrect ? board.colorRight : board.colorWrong;
}

void SudokuSystem::Awake()
{
    // The flag turns true once the start places are stored, and it keeps a further call from
    // storing moved tiles' positions as their start.
    if (!firstTime)
        for (const auto& tile : allSudokuItems)
            tile->SetFirstStep();
    firstTime = true;
}

void SudokuSystem::Prepare()
{
    // Set at each showing and not in Awake, so that after a change of board the drops re-sum the
    // one now in view.
    instance = this;
    for (const auto& tile : allSudokuItems)
        tile->Reset();
    // Cells are reached through their lines: one shared by a row and a column is emptied twice to
    // the same effect, and one in no line is not emptied here.
    for (const auto& line : allSudokuLine)
        for (const auto& c : line->sumCells)
            c->item = nullptr;
    CheckAnswer();
}

void SudokuSystem::CheckAnswer()
{
    // The loop goes through every line without stopping at a wrong one, so that each gets its sum
    // and colour. With 7 of 8 lines right the result canvas is left as it is; the eighth opens it.
    size_t right = 0;
    for (const auto& line : allSudokuLine) {
        bool matches = line->CheckSum() == answerN;
        line->SetCorrect(matches);
        right += matches ? 1 : 0;
    }
    // A later move that breaks a line recolours it; the result, once shown, stays.
    if (right == allSudokuLine.size())
        Lesson2_7_Sudoku::instance->canvasResult->SetActive(true);
}

void Lesson2_7_Sudoku::SetSudoku3()
{
    canvasMain->SetActive(false);
    canvas3->SetActive(true);
    canvas4->SetActive(false);
}

void Lesson2_7_Sudoku::SetSudoku4()
{
    canvasMain->SetActive(false);
    canvas3->SetActive(false);
    canvas4->SetActive(true);
}

// Returns to the choice of boards. The two setters do not touch canvasResult, so hiding it here is
// what removes the result of a finished board.
void Lesson2_7_Sudoku::Prepare()
{
    canvasMain->SetActive(true);
    canvasResult->SetActive(false);
    canvas3->SetActive(false);
    canvas4->SetActive(false);
}

// ---- The number-tile check ---------------------------------------------------------------------

void Lesson2_9::Awake()
{
    instance = this;
    if (!firstTime)
        for (const auto& tile : items)
            tile->SetFirstStep();
    firstTime = true;
}

void Lesson2_9::Prepare()
{
    // Tiles stay where they are and keep their colours: a retry goes on from the last arrangement.
    canvasMain->SetActive(true);
    canvasResult->SetActive(false);
}

void Lesson2_9::CheckAnswer()
{
    bool complete = true;
    size_t matching = 0;
    // The length of answer sets how many cells are checked. With 3, 5, 8 expected and 3, a gap, 8
    // placed, the two tiles are coloured as right, but the gap ends the call before any panel
    // shows.
    for (size_t i = 0; i < answer.size(); ++i) {
        SudokuItem* tile = activity::Slot(cells, i)->item.Get();
        if (!tile) {
            complete = false;
            continue;
        }
        bool right = tile->n == answer[i];
        tile->GetComponent<engine::Image>()->color = right ? colorRight : colorWrong;
        matching += right ? 1 : 0;
    }
    if (!complete)
        return;
    // Every checked cell holds a tile from here on, so success needs each number to match: 2 of 3
    // shows the failure panel.
    activity::ResultScreen result;
    result.panels = {panelSuccess, panelFailed, activity::PanelOrder::FailFirst};
    result.canvas = canvasResult;
    result.successLog = "Win";
    result.failLog = "Failed";
    activity::ShowResult(result, matching == answer.size());
}

// ---- Registration ------------------------------------------------------------------------------

void SudokuCell::Describe(engine::TypeBuilder<SudokuCell>& t) { t.Field(VANTREL_MEMBER(SudokuCell, item)); }

void SudokuItem::Describe(engine::TypeBuilder<SudokuItem>& t)
{
    // originPos is kept inside piece and is no member of the tile itself, so it is published
    // through a getter.
    t.Field(VANTREL_MEMBER(SudokuItem, dragItem))
        .Field(VANTREL_MEMBER(SudokuItem, enterCell))
        .Field(VANTREL_MEMBER(SudokuItem, firstPos))
        .Field(VANTREL_MEMBER(SudokuItem, cell))
        .Field(VANTREL_MEMBER(SudokuItem, n))
        .Property("originPos", [](const SudokuItem& s) { return s.piece.originPos; })
        .Op(VANTREL_MEMBER(SudokuItem, SetFirstStep))
        .Op(VANTREL_MEMBER(SudokuItem, Reset));
}

void SudokuSum::Describe(engine::TypeBuilder<SudokuSum>& t)
{
    t.Field(VANTREL_MEMBER(SudokuSum, sumText)).Field(VANTREL_MEMBER(SudokuSum, sumCells)).Field(VANTREL_MEMBER(SudokuSum, image));
}

void SudokuSystem::Describe(engine::TypeBuilder<SudokuSystem>& t)
{
    t.Field(VANTREL_MEMBER(SudokuSystem, colorRight))
        .Field(VANTREL_MEMBER(SudokuSystem, colorWrong))
        .Field(VANTREL_MEMBER(SudokuSystem, answerN))
        .Field(VANTREL_MEMBER(SudokuSystem, allSudokuLine))
        .Field(VANTREL_MEMBER(SudokuSystem, allSudokuItems))
        .Field(VANTREL_MEMBER(SudokuSystem, firstTime))
        .Op(VANTREL_MEMBER(SudokuSystem, Prepare))
        .Op(VANTREL_MEMBER(SudokuSystem, CheckAnswer));
}

void Lesson2_7_Sudoku::Describe(engine::TypeBuilder<Lesson2_7_Sudoku>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_7_Sudoku, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_7_Sudoku, canvasResult))
        .Field(VANTREL_MEMBER(Lesson2_7_Sudoku, canvas3))
        .Field(VANTREL_MEMBER(Lesson2_7_Sudoku, canvas4))
        .Op(VANTREL_MEMBER(Lesson2_7_Sudoku, SetSudoku3))
        .Op(VANTREL_MEMBER(Lesson2_7_Sudoku, SetSudoku4))
        .Op(VANTREL_MEMBER(Lesson2_7_Sudoku, Prepare));
}

void Lesson2_9::Describe(engine::TypeBuilder<Lesson2_9>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_9, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_9, canvasResult))
        .Field(VANTREL_MEMBER(Lesson2_9, panelSuccess))
        .Field(VANTREL_MEMBER(Lesson2_9, panelFailed))
        .Field(VANTREL_MEMBER(Lesson2_9, colorRight))
        .Field(VANTREL_MEMBER(Lesson2_9, colorWrong))
        .Field(VANTREL_MEMBER(Lesson2_9, cells))
        .Field(VANTREL_MEMBER(Lesson2_9, answer))
        .Field(VANTREL_MEMBER(Lesson2_9, items))
        .Field(VANTREL_MEMBER(Lesson2_9, firstTime))
        .Op(VANTREL_MEMBER(Lesson2_9, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_9, CheckAnswer));
}

VANTREL_CONTENT_COMPONENT(SudokuCell)
VANTREL_CONTENT_COMPONENT(SudokuItem)
VANTREL_CONTENT_COMPONENT(SudokuSum)
VANTREL_CONTENT_COMPONENT(SudokuSystem)
VANTREL_CONTENT_COMPONENT(Lesson2_7_Sudoku)
VANTREL_CONTENT_COMPONENT(Lesson2_9)

} // namespace vantrel
