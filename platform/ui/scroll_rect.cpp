#include "platform/ui/scroll_rect.hpp"

#include "platform/core/registry.hpp"

namespace engine {

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t)
{
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("velocity", &ScrollRect::velocity)
        .Field("normalizedPosition", &ScrollRect::normalizedPosition_)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Op("SetNormalizedPosition", &ScrollRect::SetNormalizedPosition)
        .Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Op("StopMovement", &ScrollRect::StopMovement);
}

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    // Exact comparison: a change too small for vector equality is still a change of position.
    if (position.x == normalizedPosition_.x && position.y == normalizedPosition_.y)
        return;
    normalizedPosition_ = position;
    onValueChanged.Invoke(Value{normalizedPosition_});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition_.y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition_.x, y}); }

VANTREL_COMPONENT(ScrollRect)

} // namespace engine
