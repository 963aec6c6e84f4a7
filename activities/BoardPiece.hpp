// The pieces and cells of the board puzzles whose pieces are dropped into cells or onto each other
// (the sticks, the number tiles): their cell records and the drop target the pointer names.
//
// While a piece is dragged, the pointer's enter on a cell or on another piece makes that the dragged
// piece's drop target (`enterCell`), and the exit clears it; the dragged piece is the one whose drag
// began last (the piece class's static `instance`, kept after the drag ends; each piece class
// declares and registers it itself, as every static of the app is). At the drag's end the piece goes
// by its target: onto another piece, the two trade cells (either may lie in none) and places; onto a
// cell, it leaves its old cell and goes into the new one, whose record it overwrites even when the
// cell held another piece; onto nothing, or a target that is neither (or itself), it goes back. Then
// it forgets its target, blocks the pointer's rays again and lets its puzzle check the board.
//
// How a piece moves in each case, whether it changes parent and what it records of its pose, is its
// own: `BoardPiece` calls its owner's hooks for that, after the cell records are updated.
#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/drag_piece.hpp"
#include "platform/ui/pointer.hpp"

namespace vantrel::activity {

// Two board pieces trade places in their cells' records: each takes the other's cell and each cell
// names its new piece. Either piece may lie in no cell (the tray).
template <typename Item>
void SwapCells(Item& a, Item& b)
{
    auto* mine = a.cell.Get();
    auto* theirs = b.cell.Get();
    a.cell = theirs;
    b.cell = mine;
    if (theirs)
        theirs->item = &a;
    if (mine)
        mine->item = &b;
}

// The pointer's enter (a target) or exit (none) while `Item`'s last dragged piece is known.
template <typename Item>
void NameDropTarget(engine::GameObject* target)
{
    if (Item* dragged = Item::instance.Get())
        dragged->enterCell = target;
}

// A cell of the board: the piece it holds, and a drop target for the dragged piece.
template <typename Item>
class BoardCell : public engine::Component, public engine::PointerEnterHandler, public engine::PointerExitHandler {
public:
    engine::Ref<Item> item;

    void OnPointerEnter(engine::PointerEventData&) override { NameDropTarget<Item>(&gameObject()); }
    void OnPointerExit(engine::PointerEventData&) override { NameDropTarget<Item>(nullptr); }
};

// A piece of the board (`Item` is the piece's own class, `Cell` its cells'), dragged by the pointer
// and itself a drop target for the others. `Item` declares `inline static engine::Ref<Item>
// instance`.
template <typename Item, typename Cell>
class BoardPiece : public engine::Component,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler,
                   public engine::PointerEnterHandler,
                   public engine::PointerExitHandler {
public:
    engine::Ref<engine::GameObject> dragItem;
    engine::Ref<engine::GameObject> enterCell;
    engine::Ref<Cell> cell;
    // The pose and parent when the current drag began.
    engine::DragPiece piece;

    void OnBeginDrag(engine::PointerEventData&) override
    {
        Item::instance = &Self();
        engine::Transform* tray = Tray();
        piece.Begin(transform(), tray ? engine::DragPiece::Restack::UnderTray : engine::DragPiece::Restack::InPlace, tray);
        dragItem = &gameObject();
    }

    void OnDrag(engine::PointerEventData& data) override { engine::DragPiece::Follow(transform(), data); }

    void OnEndDrag(engine::PointerEventData&) override
    {
        engine::GameObject* target = enterCell.Get();
        Item* other = target ? target->GetComponent<Item>() : nullptr;
        Cell* targetCell = target && !other ? target->GetComponent<Cell>() : nullptr;
        if (other && other != &Self()) {
            SwapCells(Self(), *other);
            TradePlaces(*other);
        } else if (targetCell) {
            if (Cell* old = cell.Get())
                old->item = nullptr;
            cell = targetCell;
            targetCell->item = &Self();
            MoveInto(*targetCell);
        } else {
            GoBack();
        }
        dragItem = nullptr;
        enterCell = nullptr;
        piece.End(transform());
        Dropped();
    }

    void OnPointerEnter(engine::PointerEventData&) override { NameDropTarget<Item>(&gameObject()); }
    void OnPointerExit(engine::PointerEventData&) override { NameDropTarget<Item>(nullptr); }

private:
    Item& Self() { return static_cast<Item&>(*this); }

    // The parent the piece is restacked under, as its last child, when its drag begins; none
    // restacks it at the end of its own parent's children.
    virtual engine::Transform* Tray() { return nullptr; }
    // The piece has taken `other`'s cell and `other` its own: the two trade places.
    virtual void TradePlaces(Item& other) = 0;
    // The piece has taken `target` as its cell: it goes there.
    virtual void MoveInto(Cell& target) = 0;
    // Dropped on nothing: the piece goes back to where its drag began.
    virtual void GoBack() = 0;
    // After every drop, when the piece has let go of its target: its puzzle checks the board.
    virtual void Dropped() = 0;
};

} // namespace vantrel::activity
