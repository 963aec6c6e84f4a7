// The media manager of a marker content: the one interface through which the marker's content
// manager and the AR screen's hub drive the content's video, animation and sound. Every content root
// carries one implementation; the base does nothing and has no list of video players.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/media/video.hpp"

#include <optional>
#include <vector>

namespace vantrel {

enum class MediaControlState { Play = 0, Pause = 1, Stop = 2 };
enum class InteractiveState { Awake = 0, Idle = 1, Active = 2 };
enum class ReferTimeType { Animation = 0, Movie = 1, Sound = 2 };

using MediaList = std::optional<std::vector<engine::Ref<engine::VideoPlayer>>>;

class MultimediaManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MultimediaManager>& t);

    // Back to the first (standby) state: what an interaction showed is hidden; starts no media.
    virtual void ResetToStandby() {}
    virtual void EndAnimation() {}
    virtual void EndAnimationAndResetLoop() {}
    virtual void ClickedNow() {}
    virtual void Play() {}
    // Pauses all media where they are.
    virtual void Stop() {}
    // Stops all media and rewinds them without playing.
    virtual void Reset(bool notClearAnim) { (void)notClearAnim; }
    // Prepares the media and registers this manager as the present one with the hub.
    virtual void SetMovie() {}
    // A new list of the content's video players in a fixed order; the base has none.
    virtual MediaList GetMediaControl() { return std::nullopt; }
};

} // namespace vantrel
