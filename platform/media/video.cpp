#include "platform/media/video.hpp"

namespace engine {

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t)
{
    t.Field("url", &VideoPlayer::url).Field("playOnAwake", &VideoPlayer::playOnAwake).Field("isLooping", &VideoPlayer::isLooping);
}

VANTREL_COMPONENT(VideoPlayer)

} // namespace engine
