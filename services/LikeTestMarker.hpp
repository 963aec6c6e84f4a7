// A stand-in for the AR screen in the like test scene: its buttons play a marker being found, which
// names the content on screen for the like service and refreshes the like toggle, as a found
// marker does in the AR scenes.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class LikeTestMarker : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LikeTestMarker>& t);

    // Content `id` is on screen: `LikeSystem::ar_id` = id, then the like toggle is refreshed.
    void Show(int id);
};

} // namespace vantrel
