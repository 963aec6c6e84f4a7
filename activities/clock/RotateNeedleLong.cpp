/*
 * Arms the first zone of both rings at start, then passes trigger contacts to the shared zone
 * crossing, which raises the minute needle's turn request and calls back here to re-arm the ring
 * crossed.
 */
#include "activities/clock/RotateNeedleLong.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/NeedleZones.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/physics/colliders.hpp"

namespace vantrel {

namespace {

// Of the ring crossed every zone but the one crossed is armed.
void ArmAllBut(int n, needle_zones::Ring& crossed)
{
    // Crossing "plus3" gives n = 3, so slot 2 is disarmed and the other eleven are armed.
    for (int j = 0; j < needle_zones::kZones; ++j)
        activity::Slot(crossed, j)->SetActive(j != n - 1);
}

} // namespace

void RotateNeedleLong::Start() { needle_zones::ArmFirstZones(plusCol, deleteCol); }

void RotateNeedleLong::OnTriggerEnter(engine::Collider& other)
{
    needle_zones::EnterZone(other.gameObject().tag, plusCol, deleteCol, RotateFollow::plus, RotateFollow::delete_,
                            ArmAllBut);
}

void RotateNeedleLong::Describe(engine::TypeBuilder<RotateNeedleLong>& t)
{
    t.Field(VANTREL_MEMBER(RotateNeedleLong, plusCol)).Field(VANTREL_MEMBER(RotateNeedleLong, deleteCol));
}

VANTREL_CONTENT_COMPONENT(RotateNeedleLong)

} // namespace vantrel
