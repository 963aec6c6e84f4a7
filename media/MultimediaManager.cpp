/*
 * Publishes the media operations by name so that content data can call them without knowing the
 * implementation. Since they are virtual, a call registered here runs the override of the concrete
 * manager.
 */
#include "media/MultimediaManager.hpp"

namespace vantrel {

void MultimediaManager::Describe(engine::TypeBuilder<MultimediaManager>& t)
{
    t.Op(VANTREL_MEMBER(MultimediaManager, ResetToStandby))
        .Op(VANTREL_MEMBER(MultimediaManager, EndAnimation))
        .Op(VANTREL_MEMBER(MultimediaManager, EndAnimationAndResetLoop))
        .Op(VANTREL_MEMBER(MultimediaManager, ClickedNow))
        .Op(VANTREL_MEMBER(MultimediaManager, Play))
        .Op(VANTREL_MEMBER(MultimediaManager, Stop))
        .Op(VANTREL_MEMBER(MultimediaManager, Reset))
        .Op(VANTREL_MEMBER(MultimediaManager, SetMovie));
}

VANTREL_COMPONENT(MultimediaManager)

} // namespace vantrel
