/*
 * Adds the day handlers of four further pages and forwards each day to ToggleDay of the
 * ScriptYear63JtoMay on the same object, so both components work on one Month and one set of
 * marks.
 */
#include "activities/calendar/ScriptYear63JuneTo.hpp"

#include "platform/bundle/policy.hpp"

namespace vantrel {

namespace {

const calendar::DayPage kCompanionPages[] = {
    {"June", nullptr, &ScriptYear63JtoMay::IMGDAY6, 0, false},
    {"Ag", nullptr, &ScriptYear63JtoMay::IMGDAY8, 5, false},
    {"Sep", nullptr, &ScriptYear63JtoMay::IMGDAY9, 2, false},
    {"O", nullptr, &ScriptYear63JtoMay::IMGDAY10, 2, false},
};

} // namespace

// The lookup on this component's own object replaces any value the JTM field held before.
void ScriptYear63JuneTo::Start() { JTM = GetComponent<ScriptYear63JtoMay>(); }

void ScriptYear63JuneTo::Describe(engine::TypeBuilder<ScriptYear63JuneTo>& t)
{
    t.Field(VANTREL_MEMBER(ScriptYear63JuneTo, JTM));
    for (const calendar::DayPage& page : kCompanionPages)
        calendar::DayHandlers(t, page, [](ScriptYear63JuneTo& self, const calendar::DayPage& p, int day) {
            self.JTM->ToggleDay(p, day);
        });
}

VANTREL_CONTENT_COMPONENT(ScriptYear63JuneTo)

} // namespace vantrel
