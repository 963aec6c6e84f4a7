// The media-group manager of a marker content placed in the scene: an awake group that plays when
// the content is shown, an idle group that takes over when an animation of the playing group ends,
// and a click group that plays when the pupil taps the content's interactive area.
//
// The playback state guards the transport: each of Play, Stop (pause) and Reset returns at once in
// the state it would reach, and otherwise ends by pressing the matching button of the hub, whose
// call back into the manager then returns at once. Play itself runs at the end of the frame
// (`DelayPlay`); a second Play in the same frame restarts the wait, and a pause or a stop in between
// does not cancel it, so the play still follows at the end of that frame.
#pragma once

#include "media/MediaContent.hpp"
#include "media/MultimediaManager.hpp"
#include "platform/core/routine.hpp"

#include <string>

namespace vantrel {

class ObjectManagerVDO;

class VDOManager : public MultimediaManager {
public:
    static void Describe(engine::TypeBuilder<VDOManager>& t);

    MediaContent awakeMediaContents;
    bool isControlWithUI = false;
    bool isInteractive = false;
    // The interactive area: data names the area's object, whose collider is enabled only in Idle and
    // Active and whose tap relay reports to this manager.
    engine::Ref<engine::GameObject> areaClick;
    bool isIdleAnimateState = false;
    MediaContent idleMediaContents;
    MediaContent clickMediaContents;
    bool ifAlwaysReset = false;
    InteractiveState state = InteractiveState::Awake;
    std::string currentAnimationName;
    float tempAnimationsTime = 0;
    engine::Ref<ObjectManagerVDO> managerVDO;
    MediaControlState controlState = MediaControlState::Play;
    engine::RoutineHandle routineState;

    // The group in use: none until the start step has run. Until then every operation but SetMovie
    // returns at once, so that a content placed hidden in the scene, which its marker's content
    // manager resets before it was ever shown, presses no hub button for whichever manager is present.
    MediaContent* currentMediaContents() const { return current_; }

    void Start() override;
    void ResetToStandby() override;
    void EndAnimation() override;
    void ClickedNow() override;
    void Play() override;
    void Stop() override;
    void Reset(bool notClearAnim) override;
    void SetMovie() override;

    bool MediaIsPlay() const;

private:
    engine::Routine DelayPlay();
    void SwitchTo(MediaContent& group);
    void SetAreaEnabled(bool enabled);
    void HandAreaToThis();
    std::string CurrentGroupName() const;

    MediaContent* current_ = nullptr;
};

} // namespace vantrel
