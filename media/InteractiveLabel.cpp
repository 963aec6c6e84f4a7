/*
 * Shows a clickable label beside an object, joined to it by a line. Update may decide visibility
 * with a raycast; OnGUI then projects the object's position, places the label further from the
 * screen centre, draws the line and invokes the event on a click. Both take the camera from the
 * SystemLock singleton, which must exist by then.
 */
#include "media/InteractiveLabel.hpp"

#include "ar/SystemLock.hpp"
#include "media/Drawing.hpp"
#include "platform/gui/gui.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/screen.hpp"

#include <cmath>

namespace vantrel {

using namespace engine;

namespace {

constexpr float kVisibilityReach = 100000;

} // namespace

void InteractiveLabel::Describe(TypeBuilder<InteractiveLabel>& t)
{
    t.Field(VANTREL_MEMBER(InteractiveLabel, text))
        .Field(VANTREL_MEMBER(InteractiveLabel, label_size))
        .Field(VANTREL_MEMBER(InteractiveLabel, extend_x))
        .Field(VANTREL_MEMBER(InteractiveLabel, extend_y))
        .Field(VANTREL_MEMBER(InteractiveLabel, factorScale_x))
        .Field(VANTREL_MEMBER(InteractiveLabel, factorScale_y))
        .Field(VANTREL_MEMBER(InteractiveLabel, lineColor))
        .Field(VANTREL_MEMBER(InteractiveLabel, lineWidth))
        .Field(VANTREL_MEMBER(InteractiveLabel, space_start_Line))
        .Field(VANTREL_MEMBER(InteractiveLabel, space_end_Line))
        .Field(VANTREL_MEMBER(InteractiveLabel, showLabelWhenYouSeeObject))
        .Field(VANTREL_MEMBER(InteractiveLabel, _event))
        .Property("pos", &InteractiveLabel::position)
        .Property("rect", &InteractiveLabel::labelRect)
        .Property("direction_x", &InteractiveLabel::directionX)
        .Property("direction_y", &InteractiveLabel::directionY)
        .Property("isShow", &InteractiveLabel::shown);
}

void InteractiveLabel::Update()
{
    // With the flag off, isShow_ keeps its value and no ray is cast.
    if (!showLabelWhenYouSeeObject)
        return;
    const Camera& camera = *SystemLock::systemLock->mainCam;
    Vec3 screenPoint = camera.WorldToScreenPoint(transform().position());
    auto hit = Physics::Raycast(camera.ScreenPointToRay(screenPoint), kVisibilityReach);
    // NOTE: a ray that hits nothing leaves the label as it was.
    if (hit)
        isShow_ = &hit->gameObject() == &gameObject();
}

void InteractiveLabel::OnGUI()
{
    if (!isShow_)
        return;
    SystemLock& hub = *SystemLock::systemLock;
    const ScreenSize screen = Screen::size();
    const float H = static_cast<float>(screen.height);
    const float halfW = static_cast<float>(screen.width / 2);
    const float halfH = static_cast<float>(screen.height / 2);

    Vec3 screenPoint = hub.mainCam->WorldToScreenPoint(transform().position());
    pos_ = {screenPoint.x, screenPoint.y};
    // Screen points have y growing upwards, GUI rectangles downwards, so the vertical sign is
    // reversed: an object in the upper half gets -1, which moves its label up.
    direction_x_ = pos_.x > halfW ? 1 : -1;
    direction_y_ = pos_.y > halfH ? -1 : 1;
    // On an 800x600 screen, with a 100x40 label, factors of 0.5 and extends of 10, an object at
    // (600, 400) gives x = 600 - 50 + 100 + 10 = 660 and y = 180 - 50 - 10 = 120.
    float x = pos_.x - label_size.x * 0.5f + std::abs(halfW - pos_.x) * factorScale_x * direction_x_ +
              extend_x * direction_x_;
    float y = (H - (pos_.y + label_size.y * 0.5f)) + std::abs(halfH - pos_.y) * factorScale_y * direction_y_ +
              extend_y * direction_y_;
    rect_ = {x, y, label_size.x, label_size.y};

    Vec2 a{pos_.x, H - pos_.y};
    Vec2 c{rect_.x + rect_.width * 0.5f, rect_.y + rect_.height * 0.5f};
    Vec2 toward = c - a;
    float length = toward.Magnitude();
    // When the label's centre sits on the object there is no direction to normalise; u stays zero
    // and DrawLine skips the line as too short.
    Vec2 u = length > 1e-5f ? toward * (1 / length) : Vec2{};
    Drawing::DrawLine(a + u * space_start_Line, c - u * space_end_Line, lineColor, lineWidth, true);

    // DrawLine leaves GUI::color at the line's colour, which would otherwise tint the button.
    GUI::color = Color{1, 1, 1, 1};
    GUI::skin.font = hub.font;
    GUI::skin.button.fontSize = hub.fontSize;
    if (GUI::Button(rect_, text))
        _event.Invoke();
}

VANTREL_COMPONENT(InteractiveLabel)

} // namespace vantrel
