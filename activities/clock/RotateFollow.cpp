#include "activities/clock/RotateFollow.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/NeedleZones.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/physics/colliders.hpp"

namespace vantrel {

namespace {

// The backward request reads as "RotateFollow.delete" to the runner and the tests; it is kept under its
// member's name as well, the name every other static of the app goes by.
[[maybe_unused]] const bool deleteMemberRegistered = engine::RegisterStatic(
    "RotateFollow.delete_", [] { return engine::StaticText(RotateFollow::delete_); }, [] { RotateFollow::delete_ = false; });

// Of the ring crossed, the zone just crossed is disarmed and the next one ahead armed; the others
// keep their state.
void StepAhead(int n, needle_zones::Ring& crossed)
{
    activity::Slot(crossed, n - 1)->SetActive(false);
    activity::Slot(crossed, n % needle_zones::kZones)->SetActive(true);
}

} // namespace

void RotateFollow::Start() { resetTime(); }

void RotateFollow::Update()
{
    SpeedNeedleLong = SliderSpeed->value;
    if (plus)
        plusTime();
    if (delete_)
        DeleteTime();
    activity::PollResetRequest(ResetNeedleLong, [this] { resetNeedleLong(); });
}

// Forward is adding time: a negative turn about the needle's own z axis.
void RotateFollow::plusTime() { transform().Rotate({0, 0, -SpeedNeedleLong}); }

void RotateFollow::DeleteTime() { transform().Rotate({0, 0, SpeedNeedleLong}); }

void RotateFollow::resetNeedleLong()
{
    transform().SetRotation(engine::Quat::Identity());
    activity::DropResetRequest(ResetNeedleLong);
}

void RotateFollow::resetTime() { needle_zones::ArmFirstZones(plusCol, deleteCol); }

void RotateFollow::OnTriggerEnter(engine::Collider& other)
{
    needle_zones::EnterZone(other.gameObject().tag, plusCol, deleteCol, ScriptRotateneedleShort::plus,
                            ScriptRotateneedleShort::delete_, StepAhead);
}

void RotateFollow::Describe(engine::TypeBuilder<RotateFollow>& t)
{
    t.Field(VANTREL_MEMBER(RotateFollow, plusCol))
        .Field(VANTREL_MEMBER(RotateFollow, deleteCol))
        .Field(VANTREL_MEMBER(RotateFollow, SpeedNeedleLong))
        .Field(VANTREL_MEMBER(RotateFollow, SliderSpeed))
        .Op(VANTREL_MEMBER(RotateFollow, plusTime))
        .Op(VANTREL_MEMBER(RotateFollow, DeleteTime))
        .Op(VANTREL_MEMBER(RotateFollow, resetNeedleLong))
        .Op(VANTREL_MEMBER(RotateFollow, resetTime));
}

VANTREL_CONTENT_COMPONENT(RotateFollow)

} // namespace vantrel
