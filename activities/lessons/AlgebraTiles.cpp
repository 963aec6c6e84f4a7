/*
 * Runs a grid puzzle in which tiles made of unit squares are dragged onto cells. Trigger contacts
 * leave in each square the cell it would take; at the drop the tile asks all its squares and
 * places them together or not at all. A placed square hangs under its cell and the cell points
 * back at it, so a reset has to undo both links. After a placement the activity checks whether the
 * grid is full and its neighbouring squares match. Squares and tiles reach the activity through a
 * static instance, so its Awake has to run before the first drop.
 */
#include "activities/lessons/AlgebraTiles.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/Verdict.hpp"
#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <string>

namespace vantrel {

using engine::Color;
using engine::DragPiece;

namespace {

const Color kFree{0, 1, 0, 1};
const Color kTaken{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

BlockCell* CellOf(engine::Collider2D& volume)
{
    return volume.gameObject().CompareTag("BlockCell") ? volume.GetComponent<BlockCell>() : nullptr;
}

} // namespace

// ---- Cells -------------------------------------------------------------------------------------

void BlockCell::SetColour(Color colour) { GetComponent<engine::Image>()->color = colour; }

void BlockCell::Reset()
{
    if (BlockItem* square = item.Get()) {
        square->Reset();
        item = nullptr;
    }
    SetColour(kWhite);
}

// ---- Unit squares ------------------------------------------------------------------------------

void BlockItem::SetFirstStep()
{
    // Awake records these before any drag; taken later, a placed square would record its cell as
    // home.
    originParent = transform().parent();
    firstPos = transform().localPosition();
}

void BlockItem::Reset()
{
    // Parent first: the stored position is local to the original parent, so setting it under the
    // cell would land elsewhere. The rotation undoes the turn a landscape stick kept.
    transform().SetParent(originParent.Get(), true);
    transform().SetLocalPosition(firstPos);
    transform().SetLocalRotation(engine::Quat::Identity());
}

void BlockItem::PlaceBlock()
{
    BlockCell& cell = *tmpCell;
    cell.item = this;
    // The square keeps its turn, so a landscape stick stays turned in its cells.
    transform().SetParent(&cell.transform(), true);
    transform().SetPosition(cell.transform().position());
    // A portrait stick gets i = 1 and j = 4, a landscape one i = 4 and j = 1, fixed at the drop;
    // other squares keep the values they have.
    if (isStick) {
        bool portrait = Lesson2_8::instance->isPotrait;
        i = portrait ? 1 : 4;
        j = portrait ? 4 : 1;
    }
}

void BlockItem::OnTriggerStay2D(engine::Collider2D& other)
{
    // Over several cells, the last report of the step decides.
    BlockCell* cell = CellOf(other);
    if (!cell)
        return;
    // A cell that holds this very square counts as taken too, so contact after placing clears
    // canPlace.
    if (!cell->item) {
        cell->SetColour(kFree);
        canPlace = true;
        tmpCell = cell;
    } else {
        cell->SetColour(kTaken);
        canPlace = false;
        tmpCell = nullptr;
    }
}

void BlockItem::OnTriggerExit2D(engine::Collider2D& other)
{
    BlockCell* cell = CellOf(other);
    if (!cell)
        return;
    // Leaving one cell drops the choice even if the square still touches another; a free cell's
    // next stay report restores it.
    cell->SetColour(kWhite);
    canPlace = false;
    tmpCell = nullptr;
}

// ---- Tiles -------------------------------------------------------------------------------------

bool BlockGroup::CheckIsPlace() const
{
    return std::all_of(blocks.begin(), blocks.end(), [](const auto& square) { return square->canPlace; });
}

bool BlockGroup::EachOverACellOfItsOwn() const
{
    // Squares over cells 1, 2 and 2 fail at the third, where 2 is already in the list; a square
    // with no cell fails at once.
    std::vector<const BlockCell*> chosen;
    for (const auto& square : blocks) {
        const BlockCell* cell = square->tmpCell.Get();
        if (!cell || std::find(chosen.begin(), chosen.end(), cell) != chosen.end())
            return false;
        chosen.push_back(cell);
    }
    return true;
}

void BlockGroup::Reset()
{
    for (const auto& square : blocks)
        square->Reset();
}

void BlockGroup::OnBeginDrag(engine::PointerEventData&) { piece.Begin(transform(), DragPiece::Restack::UnderTray, originParent.Get()); }

void BlockGroup::OnDrag(engine::PointerEventData& data) { DragPiece::Follow(transform(), data); }

void BlockGroup::OnEndDrag(engine::PointerEventData&)
{
    // Two squares of one tile can light the same cell (the last report of a step decides for each
    // square alone); such a tile would leave one square out of the grid, so it goes back whole.
    bool placed = CheckIsPlace() && EachOverACellOfItsOwn();
    // The verdict is already taken, so moving the tile cannot change it. The tile goes back either
    // way; placed squares then leave it and take their cells' positions.
    piece.GoBack(transform(), DragPiece::Pose::Position);
    piece.End(transform());
    if (!placed)
        return;
    for (const auto& square : blocks)
        square->PlaceBlock();
    Lesson2_8::instance->CheckComplete();
}

// ---- The activity ------------------------------------------------------------------------------

void Lesson2_8::Awake()
{
    instance = this;
    for (const auto& tile : blockGroups)
        for (const auto& square : tile->blocks)
            square->SetFirstStep();
}

void Lesson2_8::Prepare()
{
    // The stick's orientation is left as it is.
    canvasResult->SetActive(false);
    canvasMain->SetActive(true);
    canvasInput->SetActive(true);
    int count = 0;
    // Cells let go of their squares first, then each tile sends its squares home, those never
    // placed included; a second reset of the same square changes nothing.
    for (const Cell2D& row : cell2Ds) {
        engine::Debug::Log("Cell " + std::to_string(++count));
        for (const auto& cell : row.cells)
            cell->Reset();
    }
    for (const auto& tile : blockGroups) {
        tile->Reset();
        tile->gameObject().SetActive(true);
    }
}

// Sticks already placed keep their i and j, because PlaceBlock reads isPotrait only at the drop.
void Lesson2_8::SwapRot()
{
    engine::Transform& panel = panel4_1->transform();
    if (isPotrait) {
        panel.SetRotation(engine::Quat::Euler({0, 0, -90}));
        isPotrait = false;
    } else {
        panel.SetRotation(engine::Quat::Identity());
        isPotrait = true;
    }
}

void Lesson2_8::CheckComplete()
{
    const size_t rows = cell2Ds.size();
    // One empty cell ends the check with no result shown; past this loop the cells visited all
    // hold a square, which the lookup below dereferences.
    for (const Cell2D& row : cell2Ds)
        for (const auto& cell : row.cells)
            if (!cell->item)
                return;
    auto square = [&](size_t r, size_t c) -> const BlockItem& { return *activity::Slot(cell2Ds[r].cells, c)->item; };
    bool same = true;
    // Squares above and below each other must share i, and squares side by side must share j. A
    // portrait stick (1, 4) over a landscape one (4, 1) fails, as 1 differs from 4; two portrait
    // sticks side by side pass, both with j = 4. The first mismatch ends both loops through
    // `same`.
    for (size_t r = 0; r < rows && same; ++r) {
        const size_t columns = cell2Ds[r].cells.size();
        for (size_t c = 0; c < columns && same; ++c) {
            const BlockItem& s = square(r, c);
            same = !(r > 0 && s.i != square(r - 1, c).i) && !(r + 1 < rows && s.i != square(r + 1, c).i) &&
                   !(c > 0 && s.j != square(r, c - 1).j) && !(c + 1 < columns && s.j != square(r, c + 1).j);
        }
    }
    activity::ResultScreen result;
    result.panels = {panelSuccess, panelFailed, activity::PanelOrder::FailFirst};
    result.canvas = canvasResult;
    result.successLog = "Win";
    result.failLog = "Failed";
    activity::ShowResult(result, same);
}

// ---- Registration ------------------------------------------------------------------------------

void BlockCell::Describe(engine::TypeBuilder<BlockCell>& t) { t.Field(VANTREL_MEMBER(BlockCell, item)).Op(VANTREL_MEMBER(BlockCell, Reset)); }

void BlockItem::Describe(engine::TypeBuilder<BlockItem>& t)
{
    t.Field(VANTREL_MEMBER(BlockItem, canPlace))
        .Field(VANTREL_MEMBER(BlockItem, tmpCell))
        .Field(VANTREL_MEMBER(BlockItem, originParent))
        .Field(VANTREL_MEMBER(BlockItem, firstPos))
        .Field(VANTREL_MEMBER(BlockItem, i))
        .Field(VANTREL_MEMBER(BlockItem, j))
        .Field(VANTREL_MEMBER(BlockItem, isStick))
        .Op(VANTREL_MEMBER(BlockItem, SetFirstStep))
        .Op(VANTREL_MEMBER(BlockItem, Reset))
        .Op(VANTREL_MEMBER(BlockItem, PlaceBlock));
}

void BlockGroup::Describe(engine::TypeBuilder<BlockGroup>& t)
{
    // The start position lives inside `piece`, so it is exposed through a getter instead of as a
    // field.
    t.Field(VANTREL_MEMBER(BlockGroup, originParent))
        .Field(VANTREL_MEMBER(BlockGroup, blocks))
        .Property("originPos", [](const BlockGroup& g) { return g.piece.originPos; })
        .Op(VANTREL_MEMBER(BlockGroup, Reset));
}

void Lesson2_8::Describe(engine::TypeBuilder<Lesson2_8>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_8, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_8, canvasInput))
        .Field(VANTREL_MEMBER(Lesson2_8, canvasResult))
        .Field(VANTREL_MEMBER(Lesson2_8, panelSuccess))
        .Field(VANTREL_MEMBER(Lesson2_8, panelFailed))
        .Field(VANTREL_MEMBER(Lesson2_8, panel4_1))
        .Field(VANTREL_MEMBER(Lesson2_8, isPotrait))
        .Field(VANTREL_MEMBER(Lesson2_8, blockGroups))
        .Field(VANTREL_MEMBER(Lesson2_8, cell2Ds))
        .Op(VANTREL_MEMBER(Lesson2_8, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_8, SwapRot))
        .Op(VANTREL_MEMBER(Lesson2_8, CheckComplete));
}

VANTREL_CONTENT_COMPONENT(BlockCell)
VANTREL_CONTENT_COMPONENT(BlockItem)
VANTREL_CONTENT_COMPONENT(BlockGroup)
VANTREL_CONTENT_COMPONENT(Lesson2_8)

} // namespace vantrel
