#include "media/VideoPlayerEvent.hpp"

namespace vantrel {

void VideoPlayerEvent::Describe(engine::TypeBuilder<VideoPlayerEvent>& t)
{
    t.Field(VANTREL_MEMBER(VideoPlayerEvent, action)).Field(VANTREL_MEMBER(VideoPlayerEvent, videoPlayer));
}

void VideoPlayerEvent::Awake()
{
    videoPlayer = GetComponent<engine::VideoPlayer>();
    // The player may outlive this component, so the listener holds it weakly.
    videoPlayer->AddLoopPointReachedListener([self = engine::Ref<VideoPlayerEvent>(this)](engine::VideoPlayer& source) {
        if (self)
            self->EndReached(source);
    });
}

void VideoPlayerEvent::EndReached(engine::VideoPlayer&) { action.Invoke(); }

VANTREL_COMPONENT(VideoPlayerEvent)

} // namespace vantrel
