// One drag of a UI piece from the pointer's drag-begin to its drag-end: the protocol the board
// puzzles share (sticks, number tiles, algebra tiles).
//
// At the drag's beginning the piece records where it was (world position and rotation, and its
// parent), is brought above its siblings, and stops blocking the UI's pointer rays, so that the
// enter and exit events while it is dragged name what lies beneath it. While dragged it follows the
// pointer. At the drag's end it blocks rays again; where it goes (back to where it was, into a cell,
// or into another piece's place) is its owner's choice, made from the drop target its events named,
// and the recorded pose is what "back" means.
//
// A piece that has no canvas group gets one the first time it stops blocking rays; the group is
// left in place, blocking again, when the drag ends.
#pragma once

#include "platform/core/object.hpp"
#include "platform/ui/pointer.hpp"

namespace engine {

class DragPiece {
public:
    // How a piece is brought above its siblings: moved under its tray (its parent when it was made)
    // as the tray's last child, or moved to the end of its own parent's children.
    enum class Restack { UnderTray, InPlace };

    // The drag begins: records the pose and parent, restacks and stops blocking rays.
    void Begin(Transform& piece, Restack restack, Transform* tray = nullptr);
    // The piece's world position becomes the pointer's pixel (z 0).
    static void Follow(Transform& piece, const PointerEventData& data);
    // The drag ends: the piece blocks rays again.
    void End(Transform& piece);

    // Back to the recorded world position (and rotation, for pieces that record it).
    enum class Pose { Position, PositionAndRotation };
    void GoBack(Transform& piece, Pose pose) const;

    bool dragging() const { return dragging_; }
    Vec3 originPos;
    Quat originRot;
    // The parent when the drag began.
    Ref<Transform> lastParent;

private:
    bool dragging_ = false;
};

// Whether a UI object takes the pointer's rays; a piece that lets them through is passed over by
// the hit test, its children too.
void SetBlocksRays(GameObject& object, bool blocks);

} // namespace engine
