/*
 * Scales the content by the change in spacing between two touches, worked out afresh each frame
 * from the touch deltas, so no starting distance is stored. Any other touch count, three included,
 * clears the pinch mark and leaves the scale as it is.
 */
#include "ar/PinchZoom.hpp"

#include "platform/input/input.hpp"
#include "platform/ui/scroll_rect.hpp"

#include <cmath>

namespace vantrel {

using namespace engine;

namespace {

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

float Clamp(float value, float low, float high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

void PinchGesture::Update()
{
    if (Input::touchCount() != 2) {
        Mark(false);
        return;
    }
    Mark(true);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    float previous = Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    float current = Distance(a.position, b.position);
    // Spreading the fingers makes this negative, so the subtraction below enlarges: a spacing
    // going from 200 to 250 gives -50, and at speed 0.01 a scale of 1 becomes 1.5.
    float change = previous - current;
    Transform& target = content->transform();
    Vec3 s = target.localScale();
    target.SetLocalScale({Clamp(s.x - change * zoomSpeed, scaleMin, scaleMax),
                          Clamp(s.y - change * zoomSpeed, scaleMin, scaleMax),
                          Clamp(s.z - change * zoomSpeed, scaleMin, scaleMax)});
}

void PinchGesture::Mark(bool pinching)
{
    if (isModel) {
        Ref<DragGesture>(Drag())->isZoom = pinching;
        return;
    }
    Ref<ScrollRect> scroll(GetComponent<ScrollRect>());
    if (pinching)
        scroll->SetEnabled(false);
    else if (!scroll->enabled())
        scroll->SetEnabled(true);
}

VANTREL_COMPONENT(PinchZoom)
VANTREL_COMPONENT(PinchZoom1)

} // namespace vantrel
