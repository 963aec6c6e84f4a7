// The clock's two rings of twelve zones around the minute needle, "plus1".."plus12" and
// "delete1".."delete12": what both ring behaviours read and arm alike. How a crossing re-arms the
// rings differs between them and stays with each.
#pragma once

#include "activities/ActivityBase.hpp"

#include <string>
#include <vector>

namespace vantrel::needle_zones {

constexpr int kZones = 12;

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
inline void ArmFirstZones(std::vector<engine::Ref<engine::GameObject>>& plusCol,
                          std::vector<engine::Ref<engine::GameObject>>& deleteCol)
{
    for (int i = 0; i < kZones; ++i) {
        activity::Slot(deleteCol, i)->SetActive(false);
        activity::Slot(plusCol, i)->SetActive(false);
        activity::Slot(deleteCol, 0)->SetActive(true);
        activity::Slot(plusCol, 0)->SetActive(true);
    }
}

} // namespace vantrel::needle_zones
