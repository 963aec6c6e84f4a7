/*
 * Runs a content's media as three groups, one of them current at a time. current_ points at that
 * group and controlState records the last transport step; most methods share both. Start picks the
 * awake group and registers with the hub, EndAnimation moves on to the idle group if there is one,
 * and ClickedNow to the click group. These two pause the old group with Stop, then SwitchTo
 * rewinds the new one and registers again.
 */
#include "media/VDOManager.hpp"

#include "ar/ObjectManagerVDO.hpp"
#include "ar/SystemLock.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

namespace {

// Resolves every reference it is asked for to one object: how the start step writes itself into
// the `vdoManager` field of the area's tap relay, which it knows only by its registered name.
class SelfReference : public engine::ReadContext {
public:
    explicit SelfReference(engine::Object& self) : self_(self) {}
    engine::Result<engine::Object*> ResolveObject(const engine::Json&) override { return &self_; }
    engine::Result<std::shared_ptr<engine::Asset>> LoadAsset(const std::string& path, const std::type_info&) override
    {
        return engine::MakeError("no asset '" + path + "' here");
    }

private:
    engine::Object& self_;
};

// In seconds, not a fraction of the length: Reset hands it to SetTime, so a cleared animation is
// held slightly past its start.
constexpr double kRewindTime = 0.1;

} // namespace

void VDOManager::Describe(engine::TypeBuilder<VDOManager>& t)
{
    t.Base<MultimediaManager>()
        .Field(VANTREL_MEMBER(VDOManager, awakeMediaContents))
        .Field(VANTREL_MEMBER(VDOManager, isControlWithUI))
        .Field(VANTREL_MEMBER(VDOManager, isInteractive))
        .Field(VANTREL_MEMBER(VDOManager, areaClick))
        .Field(VANTREL_MEMBER(VDOManager, isIdleAnimateState))
        .Field(VANTREL_MEMBER(VDOManager, idleMediaContents))
        .Field(VANTREL_MEMBER(VDOManager, clickMediaContents))
        .Field(VANTREL_MEMBER(VDOManager, ifAlwaysReset))
        .Field(VANTREL_MEMBER(VDOManager, state))
        .Field(VANTREL_MEMBER(VDOManager, currentAnimationName))
        .Field(VANTREL_MEMBER(VDOManager, tempAnimationsTime))
        .Field(VANTREL_MEMBER(VDOManager, managerVDO))
        .Field(VANTREL_MEMBER(VDOManager, controlState))
        .Property("currentMediaContents", &VDOManager::CurrentGroupName)
        .Op(VANTREL_MEMBER(VDOManager, MediaIsPlay));
}

void VDOManager::Start()
{
    engine::Debug::Log("Awake");
    // Every use of areaClick sits behind this flag, so only an interactive content must name an
    // area.
    if (isInteractive) {
        HandAreaToThis();
        SetAreaEnabled(false);
        if (isIdleAnimateState)
            idleMediaContents.StandbyVDO();
        clickMediaContents.StandbyVDO();
    }
    // The field is Play by default, and Play returns at once in that state, so without this line
    // the first playback would be refused.
    controlState = MediaControlState::Stop;
    current_ = &awakeMediaContents;
    if (current_->isAnimate)
        for (const MediaAnimation& entry : current_->mediaAnimateObjects)
            entry.State().speed = 0;
    if (current_->isSound)
        for (MediaAudio& entry : current_->audioObjects) {
            entry.audioObjects->clip = entry.audioName;
            entry.audioObjects->SetTime(0);
        }
    SetMovie();
}

void VDOManager::SetMovie()
{
    // NOTE: before the start step there is no group to prepare; the manager still becomes the present
    // one, and its start step then plays the awake group.
    if (current_) {
        if (current_->isVDO)
            current_->SetVDO();
        if (current_->isAnimate)
            currentAnimationName = current_->GetCurrentAnimationName();
        if (current_->isSound)
            for (MediaAudio& entry : current_->audioObjects)
                entry.audioObjects->clip = entry.audioName;
    }
    // Registered last, so that the hub receives a manager whose group is already prepared.
    SystemLock::systemLock->SetPresentVDO(this, isControlWithUI);
}

void VDOManager::Play()
{
    if (!current_ || controlState == MediaControlState::Play)
        return;
    engine::Debug::Log("Start Play");
    // controlState does not change until the wait is over, so a second call in the same frame gets
    // past the guard; dropping the earlier routine keeps the group from being started twice.
    if (routineState)
        StopCoroutine(routineState);
    routineState = StartCoroutine(DelayPlay());
}

engine::Routine VDOManager::DelayPlay()
{
    co_await engine::EndOfFrame{};
    engine::Debug::Log("Play");
    controlState = MediaControlState::Play;
    // Looked up after the wait, so if EndAnimation or ClickedNow switched groups in the meantime,
    // the new group is the one that plays.
    MediaContent& group = *current_;
    if (group.isVDO)
        for (MediaVDO& entry : group.mediaVdoObjects)
            entry.vdoObjects->Play();
    if (group.isSound)
        for (MediaAudio& entry : group.audioObjects) {
            // A paused sound goes on from where it was paused, as the group's videos and animations do.
            if (entry.audioObjects->isPaused())
                entry.audioObjects->UnPause();
            else
                entry.audioObjects->Play();
        }
    if (group.isAnimate)
        for (MediaAnimation& entry : group.mediaAnimateObjects) {
            // Play leaves an already enabled animation at its present time and starts any other
            // from 0, so after Reset(false) an enabled one goes on from 0.1 seconds. The speed
            // must return to 1 because Start, Stop and Reset set it to 0.
            entry.animationObjects->Play(entry.animationName);
            entry.State().speed = 1;
        }
    SystemLock::systemLock->PlayButtonClicked();
}

void VDOManager::Stop()
{
    if (!current_ || controlState == MediaControlState::Pause)
        return;
    engine::Debug::Log("Start Stop");
    // Stored before the hub's button is pressed below, so that the hub's call back into Stop meets
    // the guard instead of pressing the button again.
    controlState = MediaControlState::Pause;
    MediaContent& group = *current_;
    if (group.isVDO)
        for (MediaVDO& entry : group.mediaVdoObjects)
            entry.vdoObjects->Pause();
    if (group.isSound)
        for (MediaAudio& entry : group.audioObjects)
            entry.audioObjects->Pause();
    if (group.isAnimate)
        for (const MediaAnimation& entry : group.mediaAnimateObjects)
            entry.State().speed = 0;
    SystemLock::systemLock->PauseButtonClicked();
}

void VDOManager::Reset(bool notClearAnim)
{
    if (!current_ || controlState == MediaControlState::Stop)
        return;
    engine::Debug::Log("Start Reset");
    controlState = MediaControlState::Stop;
    MediaContent& group = *current_;
    if (group.isVDO)
        for (MediaVDO& entry : group.mediaVdoObjects)
            entry.vdoObjects->Stop();
    if (group.isSound)
        for (MediaAudio& entry : group.audioObjects)
            entry.audioObjects->Stop();
    // When notClearAnim is true the animations keep both time and speed, so a moving one goes on
    // while videos and sounds stop.
    if (!notClearAnim && group.isAnimate)
        for (const MediaAnimation& entry : group.mediaAnimateObjects) {
            engine::AnimationState& animation = entry.State();
            animation.SetTime(kRewindTime);
            animation.speed = 0;
        }
    SystemLock::systemLock->StopButtonClicked();
}

void VDOManager::ResetToStandby()
{
    if (!current_)
        return;
    // Only the bookkeeping goes back: no media is touched and no hub button is pressed. Marking
    // the transport as stopped lets the next Play through its guard.
    state = InteractiveState::Awake;
    current_ = &awakeMediaContents;
    if (isInteractive)
        SetAreaEnabled(false);
    controlState = MediaControlState::Stop;
}

void VDOManager::EndAnimation()
{
    if (!current_)
        return;
    // An end reported in Idle is ignored, so a finishing idle animation does not restart its own
    // group.
    bool ends = state == InteractiveState::Awake || state == InteractiveState::Active;
    if (!ends || !isInteractive)
        return;
    state = InteractiveState::Idle;
    Stop();
    // Taps count from here on, even without an idle group; the group that ended then stays current
    // and paused.
    SetAreaEnabled(true);
    if (!isIdleAnimateState)
        return;
    SwitchTo(idleMediaContents);
}

void VDOManager::ClickedNow()
{
    if (!current_)
        return;
    // A tap during Active takes the same path again, so the click group is paused and rewound once
    // more.
    state = InteractiveState::Active;
    Stop();
    SwitchTo(clickMediaContents);
}

void VDOManager::SwitchTo(MediaContent& group)
{
    // Callers must pause first. Stop reaches the old group only while current_ still points at it,
    // and it leaves controlState at Pause; in the Stop state the Reset below would return without
    // rewinding the new group.
    current_ = &group;
    if (group.isAnimate)
        currentAnimationName = group.GetCurrentAnimationName();
    if (group.isSound)
        for (MediaAudio& entry : group.audioObjects)
            entry.audioObjects->clip = entry.audioName;
    Reset(false);
    SetMovie();
}

bool VDOManager::MediaIsPlay() const
{
    if (!current_)
        return false;
    const MediaContent& group = *current_;
    // Animation and Sound answer from the first entry alone, so their lists must not be empty.
    // Movie needs every video to be playing, and an empty list counts as playing.
    switch (group.referType) {
    case ReferTimeType::Animation: {
        const MediaAnimation& first = group.mediaAnimateObjects.at(0);
        return first.animationObjects->IsPlaying(first.animationName);
    }
    case ReferTimeType::Movie:
        for (const MediaVDO& entry : group.mediaVdoObjects)
            if (!entry.vdoObjects->IsPlaying())
                return false;
        return true;
    case ReferTimeType::Sound:
        break;
    }
    return group.audioObjects.at(0).audioObjects->isPlaying();
}

// FIXME: the area's collider and its tap relay are reached by their registered names until they
// share a build with this manager; then `areaClick` becomes a collider reference and these two
// become direct calls.
void VDOManager::SetAreaEnabled(bool enabled)
{
    // A missing collider type or component is passed over silently.
    const engine::TypeInfo* collider = engine::Registry::Instance().FindType("Collider");
    if (!collider)
        return;
    if (engine::Component* area = areaClick->GetComponent(*collider))
        area->SetEnabled(enabled);
}

void VDOManager::HandAreaToThis()
{
    const engine::TypeInfo* relayType = engine::Registry::Instance().FindType("ReferColliderSending");
    if (!relayType)
        return;
    engine::Component* relay = areaClick->GetComponent(*relayType);
    const engine::FieldInfo* field = relayType->FindField("vdoManager");
    if (!relay || !field)
        return;
    SelfReference context(*this);
    auto read = field->read(static_cast<engine::Object*>(relay), engine::Json("self"), context);
    // Work the read left in fixups is done while the context still exists; the first failure ends
    // it, so that error is the one logged.
    for (auto& fixup : context.fixups)
        if (read)
            read = fixup();
    if (!read)
        engine::Debug::LogError("VDOManager on '" + gameObject().Path() + "': " + read.error().message);
}

std::string VDOManager::CurrentGroupName() const
{
    if (current_ == &awakeMediaContents)
        return "awakeMediaContents";
    if (current_ == &idleMediaContents)
        return "idleMediaContents";
    if (current_ == &clickMediaContents)
        return "clickMediaContents";
    return "none";
}

VANTREL_COMPONENT(VDOManager)

} // namespace vantrel
