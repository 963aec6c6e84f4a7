#include "activities/clock/RotateFollow.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/NeedleZones.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/physics/colliders.hpp"

#include <string>

namespace vantrel {

namespace {

// The backward request reads as "RotateFollow.delete" to the runner and the tests; it is kept under its
// member's name as well, the name every other static of the app goes by.
[[maybe_unused]] const bool deleteMemberRegistered = engine::RegisterStatic(
    "RotateFollow.delete_", [] { return engine::StaticText(RotateFollow::delete_); }, [] { RotateFollow::delete_ = false; });

using needle_zones::kZones;
using needle_zones::ZoneNumber;

// A crossing of zone `n` of one ring: of the other ring only the paired opposite zone stays armed
// (slot (13 - n) mod 12, so "plus1" pairs with "delete1" and "plus2" with "delete12"); of the ring
// crossed, the zone just crossed is disarmed and the next one ahead armed, the others keep their
// state.
void Cross(int n, std::vector<engine::Ref<engine::GameObject>>& crossed,
           std::vector<engine::Ref<engine::GameObject>>& opposite)
{
    for (int j = 0; j < kZones; ++j)
        activity::Slot(opposite, j)->SetActive(j == (13 - n) % kZones);
    activity::Slot(crossed, n - 1)->SetActive(false);
    activity::Slot(crossed, n % kZones)->SetActive(true);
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

// Twelve passes that each disarm slot i of both rings and arm slot 0 again: a short ring stops the
// handler at its first missing slot, with the passes before it done.
void RotateFollow::resetTime()
{
    needle_zones::ArmFirstZones(plusCol, deleteCol);
}

void RotateFollow::OnTriggerEnter(engine::Collider& other)
{
    const std::string& tag = other.gameObject().tag;
    if (const int n = ZoneNumber(tag, "plus")) {
        ScriptRotateneedleShort::plus = true;
        Cross(n, plusCol, deleteCol);
    } else if (const int d = ZoneNumber(tag, "delete")) {
        ScriptRotateneedleShort::delete_ = true;
        Cross(d, deleteCol, plusCol);
    }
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
