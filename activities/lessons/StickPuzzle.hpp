// The stick puzzle: the pupil drags sticks from a tray into the cells of one or more groups; when
// every cell of a group holds a stick, the group's animation button shows, and pressing it plays
// the group's animation.
//
// A stick dropped on a cell goes into it (a cell that held another stick just records the new one);
// dropped on another stick, the two exchange places, cells and all; dropped on nothing, it goes back
// to the pose it had when the drag began and keeps its cell. The drop target is the cell or stick the
// pointer entered last while the stick was dragged. Nothing resets the puzzle.
#pragma once

#include "platform/animation/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/drag_piece.hpp"
#include "platform/ui/pointer.hpp"

#include <vector>

namespace vantrel {

class StickItem;

class StickCell : public engine::Component, public engine::PointerEnterHandler, public engine::PointerExitHandler {
public:
    static void Describe(engine::TypeBuilder<StickCell>& t);
    engine::Ref<StickItem> item;

    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
};

class StickGroup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StickGroup>& t);
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<StickCell>> cells;
    engine::Ref<engine::GameObject> btnAnimation;

    void ClickAnim();
    void CheckAnswer();
    bool CheckComplete() const;
};

class Lesson2_6 : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_6>& t);
    inline static engine::Ref<Lesson2_6> instance;
    std::vector<engine::Ref<StickGroup>> stickGroups;

    void CheckComplete();
    void Awake() override { instance = this; }
};
VANTREL_STATIC(Lesson2_6, instance)

class StickItem : public engine::Component,
                  public engine::BeginDragHandler,
                  public engine::DragHandler,
                  public engine::EndDragHandler,
                  public engine::PointerEnterHandler,
                  public engine::PointerExitHandler {
public:
    static void Describe(engine::TypeBuilder<StickItem>& t);
    // The stick whose drag began last; kept after the drag ends.
    inline static engine::Ref<StickItem> instance;

    engine::Ref<engine::GameObject> dragItem;
    engine::Ref<engine::GameObject> enterCell;
    engine::Ref<engine::Transform> originParent;
    engine::Ref<StickCell> cell;
    // The pose and parent when the current drag began.
    engine::DragPiece piece;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;

private:
    void DropOnStick(StickItem& other);
    void DropOnCell(StickCell& target);
};
VANTREL_STATIC(StickItem, instance)

} // namespace vantrel
