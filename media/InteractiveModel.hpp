// The template of the interactive model managers: an animator, a video and a split sound that
// start once the video is prepared.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

class InteractiveModel : public InteractiveModelFamily<InteractiveTraits> {
public:
    static void Describe(engine::TypeBuilder<InteractiveModel>& t);
};

} // namespace vantrel
