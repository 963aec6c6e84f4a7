/*
 * Passes each animation event on to the assigned manager and keeps no state of its own, so
 * vdoManager must be set before an event arrives.
 */
#include "media/ReferAnimationSending.hpp"

namespace vantrel {

void ReferAnimationSending::Describe(engine::TypeBuilder<ReferAnimationSending>& t)
{
    t.Field(VANTREL_MEMBER(ReferAnimationSending, vdoManager))
        .Op(VANTREL_MEMBER(ReferAnimationSending, StartPlay))
        .Op(VANTREL_MEMBER(ReferAnimationSending, StopPlay))
        .Op(VANTREL_MEMBER(ReferAnimationSending, EndAnimation))
        .Op(VANTREL_MEMBER(ReferAnimationSending, EndAnimationAndResetLoop));
}

void ReferAnimationSending::StartPlay() { vdoManager->Play(); }
// With true, VDOManager stops videos and sounds but leaves its animations alone.
void ReferAnimationSending::StopPlay() { vdoManager->Reset(true); }
void ReferAnimationSending::EndAnimation() { vdoManager->EndAnimation(); }
void ReferAnimationSending::EndAnimationAndResetLoop() { vdoManager->EndAnimationAndResetLoop(); }

VANTREL_COMPONENT(ReferAnimationSending)

} // namespace vantrel
