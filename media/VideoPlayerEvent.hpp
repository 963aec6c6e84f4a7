// Turns the end of a video into the calls a content binds to `action`: once when a video that does
// not loop reaches its end, and once for every pass of a looping one.
#pragma once

#include "platform/core/event.hpp"
#include "platform/core/registry.hpp"
#include "platform/media/video.hpp"

namespace vantrel {

class VideoPlayerEvent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VideoPlayerEvent>& t);

    engine::Event action;
    // The player of this component's own object, taken at creation.
    engine::Ref<engine::VideoPlayer> videoPlayer;

    void Awake() override;
    void EndReached(engine::VideoPlayer& source);
};

} // namespace vantrel
