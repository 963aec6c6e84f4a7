#include "media/ReferAnimationSending.hpp"

namespace vantrel {

void ReferAnimationSending::Describe(engine::TypeBuilder<ReferAnimationSending>& t)
{
    t.Field("vdoManager", &ReferAnimationSending::vdoManager)
        .Op("StartPlay", &ReferAnimationSending::StartPlay)
        .Op("StopPlay", &ReferAnimationSending::StopPlay)
        .Op("EndAnimation", &ReferAnimationSending::EndAnimation)
        .Op("EndAnimationAndResetLoop", &ReferAnimationSending::EndAnimationAndResetLoop);
}

void ReferAnimationSending::StartPlay() { vdoManager->Play(); }
void ReferAnimationSending::StopPlay() { vdoManager->Reset(true); }
void ReferAnimationSending::EndAnimation() { vdoManager->EndAnimation(); }
void ReferAnimationSending::EndAnimationAndResetLoop() { vdoManager->EndAnimationAndResetLoop(); }

VANTREL_COMPONENT(ReferAnimationSending)

} // namespace vantrel
