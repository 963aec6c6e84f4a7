#include "media/MultimediaManager.hpp"

namespace vantrel {

void MultimediaManager::Describe(engine::TypeBuilder<MultimediaManager>& t)
{
    t.Op("ResetToStandby", &MultimediaManager::ResetToStandby)
        .Op("EndAnimation", &MultimediaManager::EndAnimation)
        .Op("EndAnimationAndResetLoop", &MultimediaManager::EndAnimationAndResetLoop)
        .Op("ClickedNow", &MultimediaManager::ClickedNow)
        .Op("Play", &MultimediaManager::Play)
        .Op("Stop", &MultimediaManager::Stop)
        .Op("Reset", &MultimediaManager::Reset)
        .Op("SetMovie", &MultimediaManager::SetMovie);
}

VANTREL_COMPONENT(MultimediaManager)

} // namespace vantrel
