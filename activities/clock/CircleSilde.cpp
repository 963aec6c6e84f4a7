#include "activities/clock/CircleSilde.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/CalculateAngle.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/input/input.hpp"

#include <cmath>

namespace vantrel {

void CircleSilde::Start()
{
    activity::DropResetRequest(CheckCircleRotate_1);
    transform().SetRotation(engine::Quat::Identity());
    BoxSound->SetActive(false);
}

void CircleSilde::Update()
{
    // The read-out's text, or the shared angle at exactly 90; the two can differ by a frame.
    const auto* readOut = ScriptCheckDegree->gameObject().GetComponent<CalculateAngle>();
    const bool rightAngle = (readOut && readOut->angleText->text == "90°") || CalculateAngle::myInt == 90.0f;
    BoxSound->SetActive(rightAngle);
    activity::PollResetRequest(CheckCircleRotate_1, [this] { resetCircle(); });
    if (engine::Input::GetKeyDown("S"))
        resetCircle();
}

// Turns the handle to face the pointer. The direction is taken from 0 to 360 turns past a whole
// number of them (a + 1080 for a of 0 or less) and the handle's picture points 273 degrees from
// its rest, so the turn is a + 273 about the screen's forward axis.
void CircleSilde::OnMouseDrag()
{
    const engine::Vec3 pointer = engine::Input::mousePosition();
    const engine::Vec3 centre = handle->position();
    float a = std::atan2(pointer.y - centre.y, pointer.x - centre.x) * 57.29578f;
    if (a <= 0)
        a += 1080;
    handle->SetRotation(engine::Quat::AngleAxis(a + 273, {0, 0, 1}));
}

void CircleSilde::resetCircle()
{
    transform().SetRotation(engine::Quat::Identity());
    ScriptRotateneedleShort::CheckNeedleShot_1 = true;
    RotateFollow::ResetNeedleLong = true;
    activity::DropResetRequest(CheckCircleRotate_1);
}

void CircleSilde::Describe(engine::TypeBuilder<CircleSilde>& t)
{
    t.Field(VANTREL_MEMBER(CircleSilde, handle))
        .Field(VANTREL_MEMBER(CircleSilde, ScriptCheckDegree))
        .Field(VANTREL_MEMBER(CircleSilde, BoxSound))
        .Op(VANTREL_MEMBER(CircleSilde, resetCircle));
}

VANTREL_CONTENT_COMPONENT(CircleSilde)

} // namespace vantrel
