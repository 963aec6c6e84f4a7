/*
 * Carries a piece through one drag: Begin stores where it was and stops it taking rays, End lets
 * it take them again, and GoBack relies on what the last Begin stored.
 */
#include "platform/ui/drag_piece.hpp"

#include "platform/ui/ui.hpp"

namespace engine {

void SetBlocksRays(GameObject& object, bool blocks)
{
    auto* group = object.GetComponent<CanvasGroup>();
    if (!group) {
        // An object without a group already blocks, so a group is added only to switch blocking
        // off.
        if (blocks)
            return;
        group = object.AddComponent<CanvasGroup>();
    }
    group->blocksRaycasts = blocks;
}

void DragPiece::Begin(Transform& piece, Restack restack, Transform* tray)
{
    // Read before the restack below, because SetParent changes the parent.
    lastParent = piece.parent();
    originPos = piece.position();
    originRot = piece.rotation();
    if (restack == Restack::UnderTray && tray)
        piece.SetParent(tray, true);
    piece.SetAsLastSibling();
    SetBlocksRays(piece.gameObject(), false);
    dragging_ = true;
}

void DragPiece::Follow(Transform& piece, const PointerEventData& data)
{
    piece.SetPosition({data.position.x, data.position.y, 0});
}

void DragPiece::End(Transform& piece)
{
    SetBlocksRays(piece.gameObject(), true);
    dragging_ = false;
}

void DragPiece::GoBack(Transform& piece, Pose pose) const
{
    piece.SetPosition(originPos);
    if (pose == Pose::PositionAndRotation)
        piece.SetRotation(originRot);
}

} // namespace engine
