// The clock's two rings of twelve zones around the minute needle, "plus1".."plus12" and
// "delete1".."delete12": what both ring behaviours read and arm alike, and the crossing of a zone,
// but for how the crossing re-arms the ring crossed, which differs between them and stays with each.
#pragma once

#include "activities/ActivityBase.hpp"

#include <string>
#include <vector>

namespace vantrel::needle_zones {

constexpr int kZones = 12;

// One ring: slot i holds the zone tagged "plus" / "delete" followed by i + 1.
using Ring = std::vector<engine::Ref<engine::GameObject>>;

// The zone number of a tag "plus1".."plus12" (or "delete1".."delete12"), or 0 for any other tag.
inline int ZoneNumber(const std::string& tag, const std::string& stem)
{
    for (int n = 1; n <= kZones; ++n)
        if (tag == stem + std::to_string(n))
            return n;
    return 0;
}

// Twelve passes that each disarm slot i of both rings and arm slot 0 again, so only "plus1" and
// "delete1" stay armed; a short array stops the passes at its first missing slot, with the passes
// before it done.
inline void ArmFirstZones(Ring& plusCol, Ring& deleteCol)
{
    for (int i = 0; i < kZones; ++i) {
        activity::Slot(deleteCol, i)->SetActive(false);
        activity::Slot(plusCol, i)->SetActive(false);
        activity::Slot(deleteCol, 0)->SetActive(true);
        activity::Slot(plusCol, 0)->SetActive(true);
    }
}

// How a ring behaviour re-arms the ring whose zone `n` (1 to 12) was just crossed.
using RearmCrossed = void (*)(int n, Ring& crossed);

// A trigger volume entered the object tagged `tag`. A zone of either ring raises its direction's
// turn request (`plus` for "plus", `back` for "delete"), leaves armed of the other ring only the
// zone paired with it (slot (13 - n) mod 12, so "plus1" pairs with "delete1" and "plus2" with
// "delete12"), and has `rearm` re-arm the ring crossed. Any other tag changes nothing.
inline void EnterZone(const std::string& tag, Ring& plusCol, Ring& deleteCol, bool& plus, bool& back,
                      RearmCrossed rearm)
{
    auto cross = [rearm](int n, Ring& crossed, Ring& opposite, bool& request) {
        request = true;
        for (int j = 0; j < kZones; ++j)
            activity::Slot(opposite, j)->SetActive(j == (13 - n) % kZones);
        rearm(n, crossed);
    };
    if (const int n = ZoneNumber(tag, "plus"))
        cross(n, plusCol, deleteCol, plus);
    else if (const int d = ZoneNumber(tag, "delete"))
        cross(d, deleteCol, plusCol, back);
}

} // namespace vantrel::needle_zones
