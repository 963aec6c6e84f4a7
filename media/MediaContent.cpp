#include "media/MediaContent.hpp"

#include <stdexcept>

namespace vantrel {

void MediaAnimation::Describe(engine::RecordBuilder<MediaAnimation>& t)
{
    t.Field("animationObjects", &MediaAnimation::animationObjects).Field("animationName", &MediaAnimation::animationName);
}

engine::AnimationState& MediaAnimation::State() const
{
    engine::AnimationState* state = animationObjects->GetState(animationName);
    if (!state)
        throw std::runtime_error("no animation clip '" + animationName + "' on '" +
                                 animationObjects->gameObject().Path() + "'");
    return *state;
}

void MediaVDO::Describe(engine::RecordBuilder<MediaVDO>& t) { t.Field("vdoObjects", &MediaVDO::vdoObjects); }

void MediaAudio::Describe(engine::RecordBuilder<MediaAudio>& t)
{
    t.Field("audioObjects", &MediaAudio::audioObjects).Field("audioName", &MediaAudio::audioName);
}

void MediaContent::Describe(engine::RecordBuilder<MediaContent>& t)
{
    t.Field("isAnimate", &MediaContent::isAnimate)
        .Field("mediaAnimateObjects", &MediaContent::mediaAnimateObjects)
        .Field("isVDO", &MediaContent::isVDO)
        .Field("mediaVdoObjects", &MediaContent::mediaVdoObjects)
        .Field("isSound", &MediaContent::isSound)
        .Field("audioObjects", &MediaContent::audioObjects)
        .Field("referType", &MediaContent::referType)
        .Field("referAnimationTime", &MediaContent::referAnimationTime)
        .Field("referSoundTime", &MediaContent::referSoundTime);
}

void MediaContent::StandbyVDO()
{
    if (!isVDO)
        return;
    for (MediaVDO& entry : mediaVdoObjects)
        entry.vdoObjects->OpenVideoFromFile(entry.vdoObjects->videoLocation, entry.vdoObjects->videoPath, false);
}

void MediaContent::SetVDO() { StandbyVDO(); }

std::string MediaContent::GetCurrentAnimationName() const
{
    if (mediaAnimateObjects.empty())
        throw std::runtime_error("an animated media group without animations");
    return mediaAnimateObjects.front().State().name();
}

} // namespace vantrel
