/*
 * Describes the records of a media group and implements their few operations: finding an
 * animation's state, reopening the video files and naming the current animation. Faulty animation
 * content is raised as an exception instead of being passed on as a null or an invalid reference.
 */
#include "media/MediaContent.hpp"

#include <stdexcept>

namespace vantrel {

void MediaAnimation::Describe(engine::RecordBuilder<MediaAnimation>& t)
{
    t.Field(VANTREL_MEMBER(MediaAnimation, animationObjects)).Field(VANTREL_MEMBER(MediaAnimation, animationName));
}

engine::AnimationState& MediaAnimation::State() const
{
    // The state is looked up on each call and not kept, so a changed `animationName` counts from
    // the next call.
    engine::AnimationState* state = animationObjects->GetState(animationName);
    if (!state)
        throw std::runtime_error("no animation clip '" + animationName + "' on '" +
                                 animationObjects->gameObject().Path() + "'");
    return *state;
}

void MediaVDO::Describe(engine::RecordBuilder<MediaVDO>& t) { t.Field(VANTREL_MEMBER(MediaVDO, vdoObjects)); }

void MediaAudio::Describe(engine::RecordBuilder<MediaAudio>& t)
{
    t.Field(VANTREL_MEMBER(MediaAudio, audioObjects)).Field(VANTREL_MEMBER(MediaAudio, audioName));
}

void MediaContent::Describe(engine::RecordBuilder<MediaContent>& t)
{
    t.Field(VANTREL_MEMBER(MediaContent, isAnimate))
        .Field(VANTREL_MEMBER(MediaContent, mediaAnimateObjects))
        .Field(VANTREL_MEMBER(MediaContent, isVDO))
        .Field(VANTREL_MEMBER(MediaContent, mediaVdoObjects))
        .Field(VANTREL_MEMBER(MediaContent, isSound))
        .Field(VANTREL_MEMBER(MediaContent, audioObjects))
        .Field(VANTREL_MEMBER(MediaContent, referType))
        .Field(VANTREL_MEMBER(MediaContent, referAnimationTime))
        .Field(VANTREL_MEMBER(MediaContent, referSoundTime));
}

void MediaContent::StandbyVDO()
{
    // With the flag off, the entries are not touched, even if the list is filled.
    if (!isVDO)
        return;
    for (MediaVDO& entry : mediaVdoObjects)
        entry.vdoObjects->OpenVideoFromFile(entry.vdoObjects->videoLocation, entry.vdoObjects->videoPath, false);
}

void MediaContent::SetVDO() { StandbyVDO(); }

std::string MediaContent::GetCurrentAnimationName() const
{
    // `front()` on an empty vector is undefined, so this check must come first. `isAnimate` is not
    // consulted, and only the first entry gives the name; a missing clip there throws from
    // `State`.
    if (mediaAnimateObjects.empty())
        throw std::runtime_error("an animated media group without animations");
    return mediaAnimateObjects.front().State().name();
}

} // namespace vantrel
