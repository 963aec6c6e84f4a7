// The scroll view: a content moved inside a viewport by drags, with the scroll position in
// normalised units (0 left or bottom, 1 right or top). A pinch pauses it by disabling it; how-to
// pages and lessons set its position and follow its value-changed event, which carries the
// position as a 2D vector.
//
// Without rectangle layout the position is kept as a value of its own: setting it changes no
// transform. A change of the position raises `onValueChanged` at once; setting the same position
// again raises nothing.
#pragma once

#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine {

enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component {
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

    // FIXME: dragging arrives with the UI pointer events: begin-drag, drag and end-drag will move
    // the content (on the enabled axes, only while the component is enabled) and set `velocity`.
    void OnBeginDrag(Vec2) {}
    void OnDrag(Vec2) {}
    void OnEndDrag(Vec2) {}

private:
    // Starts at the top left, where a fresh scroll view shows its content.
    Vec2 normalizedPosition_{0, 1};
};

} // namespace engine
