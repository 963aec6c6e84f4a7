#include "activities/clock/RotateNeedleLong.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/NeedleZones.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/physics/colliders.hpp"

#include <string>

namespace vantrel {

namespace {

using needle_zones::kZones;
using needle_zones::ZoneNumber;

// Zone `n` of one ring crossed: of the other ring only the pair (slot (13 - n) mod 12) stays
// armed; of the ring crossed every zone but `n`.
void Cross(int n, std::vector<engine::Ref<engine::GameObject>>& crossed,
           std::vector<engine::Ref<engine::GameObject>>& opposite)
{
    for (int j = 0; j < kZones; ++j)
        activity::Slot(opposite, j)->SetActive(j == (13 - n) % kZones);
    for (int j = 0; j < kZones; ++j)
        activity::Slot(crossed, j)->SetActive(j != n - 1);
}

} // namespace

// Twelve passes that each disarm slot i of both rings and arm slot 0 again, so only "plus1" and
// "delete1" stay armed; a short array stops the passes at its first missing slot.
void RotateNeedleLong::Start()
{
    needle_zones::ArmFirstZones(plusCol, deleteCol);
}

void RotateNeedleLong::OnTriggerEnter(engine::Collider& other)
{
    const std::string& tag = other.gameObject().tag;
    if (const int n = ZoneNumber(tag, "plus")) {
        RotateFollow::plus = true;
        Cross(n, plusCol, deleteCol);
    } else if (const int d = ZoneNumber(tag, "delete")) {
        RotateFollow::delete_ = true;
        Cross(d, deleteCol, plusCol);
    }
}

void RotateNeedleLong::Describe(engine::TypeBuilder<RotateNeedleLong>& t)
{
    t.Field(VANTREL_MEMBER(RotateNeedleLong, plusCol)).Field(VANTREL_MEMBER(RotateNeedleLong, deleteCol));
}

VANTREL_CONTENT_COMPONENT(RotateNeedleLong)

} // namespace vantrel
