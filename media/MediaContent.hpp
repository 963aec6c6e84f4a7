// A media group of a marker content: legacy animation clips, players of the video package and audio
// sources with their clips, driven together by the media-group manager (VDOManager). Each medium is
// driven only when its flag is set; all entries act in array order.
#pragma once

#include "media/MultimediaManager.hpp"
#include "platform/animation/animation.hpp"
#include "platform/media/audio.hpp"
#include "platform/media/media_player.hpp"

#include <memory>
#include <string>
#include <vector>

namespace vantrel {

struct MediaAnimation {
    static void Describe(engine::RecordBuilder<MediaAnimation>& t);

    engine::Ref<engine::Animation> animationObjects;
    std::string animationName;

    // The animation state of `animationName`; a name that is not a clip of the component is an
    // error of the content, raised so that the handler stops with one log line.
    engine::AnimationState& State() const;
};

struct MediaVDO {
    static void Describe(engine::RecordBuilder<MediaVDO>& t);

    engine::Ref<engine::MediaPlayer> vdoObjects;
};

struct MediaAudio {
    static void Describe(engine::RecordBuilder<MediaAudio>& t);

    engine::Ref<engine::AudioSource> audioObjects;
    std::shared_ptr<engine::AudioClip> audioName;
};

struct MediaContent {
    static void Describe(engine::RecordBuilder<MediaContent>& t);

    bool isAnimate = false;
    std::vector<MediaAnimation> mediaAnimateObjects;
    bool isVDO = false;
    std::vector<MediaVDO> mediaVdoObjects;
    bool isSound = false;
    std::vector<MediaAudio> audioObjects;
    ReferTimeType referType = ReferTimeType::Animation;
    engine::Ref<engine::Animation> referAnimationTime;
    engine::Ref<engine::AudioSource> referSoundTime;

    // Each player opens its own configured file again, without playing.
    void StandbyVDO();
    void SetVDO();
    std::string GetCurrentAnimationName() const;
};

} // namespace vantrel
