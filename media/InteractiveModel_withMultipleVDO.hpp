// An interactive model with several videos: it waits for the first one alone and then plays them all,
// in list order.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

struct InteractiveMultipleVideoTraits : InteractiveTraits {
    using Media = std::vector<engine::Ref<engine::VideoPlayer>>;
};

class InteractiveModel_withMultipleVDO : public InteractiveModelFamily<InteractiveMultipleVideoTraits> {
public:
    static void Describe(engine::TypeBuilder<InteractiveModel_withMultipleVDO>& t);
};

} // namespace vantrel
