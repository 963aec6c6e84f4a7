/*
 * Defines the reset-request flags of the dial handle, the hour needle and the minute needle, all
 * starting lowered, and registers each as a static of its class.
 */
#include "activities/clock/CircleSilde.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "activities/clock/RotateFollow.hpp"

#include "platform/core/statics.hpp"

namespace vantrel {

bool CircleSilde::CheckCircleRotate_1 = false;
bool ScriptRotateneedleShort::CheckNeedleShot_1 = false;
bool RotateFollow::ResetNeedleLong = false;

VANTREL_STATIC(CircleSilde, CheckCircleRotate_1)
VANTREL_STATIC(ScriptRotateneedleShort, CheckNeedleShot_1)
VANTREL_STATIC(RotateFollow, ResetNeedleLong)

} // namespace vantrel
