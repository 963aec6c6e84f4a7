/*
 * Settles where a dragged stick ends up and shows a group's button once its cells are full. The
 * shared board piece code drives the drag and calls the overrides here for a swap, a move into a
 * cell or a return. From `Dropped` control goes through `Lesson2_6::instance` to the check of
 * every group. The checks look only at each cell's `item`, not at where the sticks lie.
 */
#include "activities/lessons/StickPuzzle.hpp"
#include "platform/bundle/policy.hpp"

namespace vantrel {

// ---- Groups -------------------------------------------------------------------------------------

void StickGroup::ClickAnim() { anim->SetTrigger("Action"); }

void StickGroup::CheckAnswer()
{
    // The button, once shown, stays: taking a stick out of a finished group does not hide it.
    if (CheckComplete())
        btnAnimation->SetActive(true);
}

// A group without cells counts as complete, because the loop then finds no empty one.
bool StickGroup::CheckComplete() const
{
    for (const auto& c : cells)
        if (!c->item)
            return false;
    return true;
}

void Lesson2_6::CheckComplete()
{
    for (const auto& group : stickGroups)
        group->CheckAnswer();
}

// ---- Sticks ------------------------------------------------------------------------------------

void StickItem::Awake() { originParent = transform().parent(); }

// This stick takes the other one's place, and the other goes to the parent and pose saved for this
// drag. `theirs` is read from this stick's own `cell`, so that field must already name the cell
// being moved into. If it is empty, this stick keeps its present parent and takes just the pose.
void StickItem::TradePlaces(StickItem& other)
{
    StickCell* theirs = cell.Get();
    engine::Transform& there = other.transform();
    engine::Vec3 position = there.position();
    engine::Quat rotation = there.rotation();
    if (theirs)
        transform().SetParent(&theirs->transform(), true);
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    there.SetParent(piece.lastParent.Get(), true);
    there.SetPosition(piece.originPos);
    there.SetRotation(piece.originRot);
}

void StickItem::MoveInto(StickCell& target)
{
    // The pose is set after the parent, so the stick lies exactly on the cell wherever it was let
    // go.
    transform().SetParent(&target.transform(), true);
    transform().SetPosition(target.transform().position());
    transform().SetRotation(target.transform().rotation());
}

void StickItem::GoBack()
{
    // It keeps its cell: a stick taken out of a cell and let go over nothing lies there again.
    piece.GoBack(transform(), engine::DragPiece::Pose::PositionAndRotation);
    // Even a stick that came out of a cell gets the parent recorded in Awake.
    transform().SetParent(originParent.Get(), true);
}

void StickItem::Dropped()
{
    // Without a controller the drop stands and no group is checked.
    if (Lesson2_6* root = Lesson2_6::instance.Get())
        root->CheckComplete();
}

// ---- Registration ------------------------------------------------------------------------------

void StickCell::Describe(engine::TypeBuilder<StickCell>& t) { t.Field(VANTREL_MEMBER(StickCell, item)); }

void StickGroup::Describe(engine::TypeBuilder<StickGroup>& t)
{
    t.Field(VANTREL_MEMBER(StickGroup, anim))
        .Field(VANTREL_MEMBER(StickGroup, cells))
        .Field(VANTREL_MEMBER(StickGroup, btnAnimation))
        .Op(VANTREL_MEMBER(StickGroup, ClickAnim))
        .Op(VANTREL_MEMBER(StickGroup, CheckAnswer));
}

void Lesson2_6::Describe(engine::TypeBuilder<Lesson2_6>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_6, stickGroups)).Op(VANTREL_MEMBER(Lesson2_6, CheckComplete));
}

void StickItem::Describe(engine::TypeBuilder<StickItem>& t)
{
    t.Field(VANTREL_MEMBER(StickItem, dragItem))
        .Field(VANTREL_MEMBER(StickItem, enterCell))
        .Field(VANTREL_MEMBER(StickItem, originParent))
        .Field(VANTREL_MEMBER(StickItem, cell))
        .Property("lastParent", [](const StickItem& s) { return s.piece.lastParent; })
        .Property("originPos", [](const StickItem& s) { return s.piece.originPos; })
        .Property("originRot", [](const StickItem& s) { return s.piece.originRot; });
}

VANTREL_CONTENT_COMPONENT(StickCell)
VANTREL_CONTENT_COMPONENT(StickGroup)
VANTREL_CONTENT_COMPONENT(Lesson2_6)
VANTREL_CONTENT_COMPONENT(StickItem)

} // namespace vantrel
