/*
 * Defines the calendar's reset flag, lowered at first, and registers it.
 */
#include "activities/calendar/ScriptYear63JtoMay.hpp"

#include "platform/core/statics.hpp"

namespace vantrel {

bool ScriptYear63JtoMay::Recalendar7 = false;

VANTREL_STATIC(ScriptYear63JtoMay, Recalendar7)

} // namespace vantrel
