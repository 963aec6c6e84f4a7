// The stick puzzle: the pupil drags sticks from a tray into the cells of one or more groups; when
// every cell of a group holds a stick, the group's animation button shows, and pressing it plays
// the group's animation.
//
// A stick dropped on a cell goes into it (a cell that held another stick just records the new one);
// dropped on another stick, the two exchange places, cells and all; dropped on nothing, it goes back
// to the pose it had when the drag began and keeps its cell. The drop target is the cell or stick the
// pointer entered last while the stick was dragged (the board pieces' drop, activities/BoardPiece.hpp).
// Nothing resets the puzzle.
#pragma once

#include "activities/BoardPiece.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

#include <vector>

namespace vantrel {

class StickItem;

class StickCell : public activity::BoardCell<StickItem> {
public:
    static void Describe(engine::TypeBuilder<StickCell>& t);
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

class StickItem : public activity::BoardPiece<StickItem, StickCell> {
public:
    static void Describe(engine::TypeBuilder<StickItem>& t);
    // The stick whose drag began last; kept after the drag ends.
    inline static engine::Ref<StickItem> instance;

    engine::Ref<engine::Transform> originParent;

    void Awake() override;

private:
    engine::Transform* Tray() override { return originParent.Get(); }
    void TradePlaces(StickItem& other) override;
    void MoveInto(StickCell& target) override;
    void GoBack() override;
    void Dropped() override;
};
VANTREL_STATIC(StickItem, instance)

} // namespace vantrel
