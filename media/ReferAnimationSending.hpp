// Relays the content's animation events, which call these operations by name, to its media manager.
#pragma once

#include "media/MultimediaManager.hpp"

namespace vantrel {

class ReferAnimationSending : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ReferAnimationSending>& t);

    engine::Ref<MultimediaManager> vdoManager;

    void StartPlay();
    void StopPlay();
    void EndAnimation();
    void EndAnimationAndResetLoop();
};

} // namespace vantrel
