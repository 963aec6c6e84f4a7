// The scroll view: a content moved inside a viewport by drags, with the scroll position in
// normalised units (0 left or bottom, 1 right or top). A pinch pauses it by disabling it; how-to
// pages and lessons set its position and follow its value-changed event, which carries the
// position as a 2D vector.
//
// Dragging comes with the UI pointer events (pointer.hpp) to the scroll view's object, or to it
// through the objects inside it, which have no drag handler of their own. The content follows the
// pointer on the enabled axes from the point where the drag began (past the drag threshold), so
// the first drag event moves nothing and every other drag handler on the object sees the content
// where the drag began, whatever the order of the components. `velocity` is the content's speed in
// the last drag move; the content does not glide on after a release, and a content dragged past
// its edges stays there (`Clamped` keeps it inside).
// FIXME: `inertia`, `decelerationRate` and the elastic pull back (`Elastic`, `elasticity`) are kept
// for scene data but not applied yet: nothing the app shows needs the glide.
//
// With rectangle layout (a content and a viewport, or the scroll view's own rectangle, both with
// rectangle data) the position follows the content: 0 puts the content's left (bottom) edge on the
// viewport's, 1 its right (top) edge on the viewport's. An axis on which the content is no larger
// than the viewport keeps the position it was given and never moves the content. The scroll view
// takes its position from where the content lies when it starts, without an event; after that a
// change of the position, by a drag, by moving the content, or by setting it, raises
// `onValueChanged` (a moved content is noticed in the late per-frame step). Without rectangle
// layout the position is kept as a value of its own: setting it changes no transform. Setting the
// same position again raises nothing.
#pragma once

#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/pointer.hpp"

#include <optional>

namespace engine {

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    static void Describe(TypeBuilder<ScrollRect>& t);

    Ref<Transform> content;
    Ref<Transform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    // Pixels per second of the content's glide after a drag.
    Vec2 velocity;
    Event onValueChanged;

    Vec2 normalizedPosition() const { return normalizedPosition_; }
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition_.x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition_.y; }
    void SetVerticalNormalizedPosition(float y);
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    struct Layout {
        Rect view;
        Rect content;
    };
    // The viewport's and the content's rectangles in one space, when both have rectangle data.
    std::optional<Layout> CurrentLayout() const;
    // The position the content's place gives, keeping the given one on axes without room.
    Vec2 PositionFromContent(const Layout& layout) const;
    // Takes the position from the content; raises the event when it changed and `notify`.
    void SyncFromContent(bool notify);

    // Starts at the top left, where a fresh scroll view shows its content.
    Vec2 normalizedPosition_{0, 1};
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    // Where the content was when the position was last taken from it or given to it.
    std::optional<Vec2> synced_;
};

} // namespace engine
