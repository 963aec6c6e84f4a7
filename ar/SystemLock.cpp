/*
 * Carries out the on-screen controls by passing each one to the object it concerns. Close, lock
 * and reset go to the content manager that ActingManager picks, the transport buttons go to the
 * present media manager while its object is active, and the adjust buttons write straight to the
 * transform of the locked object. SetPresentVDO names the media that the transport buttons drive
 * and decides whether those buttons appear.
 */
#include "ar/SystemLock.hpp"

#include "ar/ObjectManagerVDO.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

using namespace engine;

void SystemLock::Describe(TypeBuilder<SystemLock>& t)
{
    t.Field(VANTREL_MEMBER(SystemLock, closebtn))
        .Field(VANTREL_MEMBER(SystemLock, likeBtn))
        .Field(VANTREL_MEMBER(SystemLock, backBtn))
        .Field(VANTREL_MEMBER(SystemLock, resetCamera))
        .Field(VANTREL_MEMBER(SystemLock, resetBtn))
        .Field(VANTREL_MEMBER(SystemLock, canvasTop))
        .Field(VANTREL_MEMBER(SystemLock, playBtn))
        .Field(VANTREL_MEMBER(SystemLock, pauseBtn))
        .Field(VANTREL_MEMBER(SystemLock, stopBtn))
        .Field(VANTREL_MEMBER(SystemLock, reModelBtn))
        .Field(VANTREL_MEMBER(SystemLock, panelAdjustModel))
        .Field(VANTREL_MEMBER(SystemLock, imageTarget))
        .Field(VANTREL_MEMBER(SystemLock, onMarker))
        .Field(VANTREL_MEMBER(SystemLock, onLock))
        .Field(VANTREL_MEMBER(SystemLock, canvasFull))
        .Field(VANTREL_MEMBER(SystemLock, isControlUI))
        .Field(VANTREL_MEMBER(SystemLock, mainCam))
        .Field(VANTREL_MEMBER(SystemLock, arCam))
        .Field(VANTREL_MEMBER(SystemLock, posCam))
        .Field(VANTREL_MEMBER(SystemLock, font))
        .Field(VANTREL_MEMBER(SystemLock, fontSize))
        .Field(VANTREL_MEMBER(SystemLock, moveFactor))
        .Field(VANTREL_MEMBER(SystemLock, rotateFactor))
        .Field(VANTREL_MEMBER(SystemLock, scaleFactor))
        .Op(VANTREL_MEMBER(SystemLock, ClearButton))
        .Op(VANTREL_MEMBER(SystemLock, ClearLock))
        .Op(VANTREL_MEMBER(SystemLock, ClearLockObject))
        .Op(VANTREL_MEMBER(SystemLock, LockObjectNow))
        .Op(VANTREL_MEMBER(SystemLock, ResetModel))
        .Op(VANTREL_MEMBER(SystemLock, ResetModel2))
        .Op(VANTREL_MEMBER(SystemLock, PlayButtonClicked))
        .Op(VANTREL_MEMBER(SystemLock, PauseButtonClicked))
        .Op(VANTREL_MEMBER(SystemLock, StopButtonClicked))
        .Op(VANTREL_MEMBER(SystemLock, CloseFullscreen))
        .Op(VANTREL_MEMBER(SystemLock, SetLock))
        .Op(VANTREL_MEMBER(SystemLock, MoveUp))
        .Op(VANTREL_MEMBER(SystemLock, MoveDown))
        .Op(VANTREL_MEMBER(SystemLock, MoveRight))
        .Op(VANTREL_MEMBER(SystemLock, MoveLeft))
        .Op(VANTREL_MEMBER(SystemLock, RotateUp))
        .Op(VANTREL_MEMBER(SystemLock, RotateDown))
        .Op(VANTREL_MEMBER(SystemLock, RotateRight))
        .Op(VANTREL_MEMBER(SystemLock, RotateLeft))
        .Op(VANTREL_MEMBER(SystemLock, ScaleUp))
        .Op(VANTREL_MEMBER(SystemLock, ScaleDown));
}

VANTREL_COMPONENT(SystemLock)

namespace {

// An unset or destroyed object is skipped, so callers need not check which controls a scene has.
void Show(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get())
        o->SetActive(shown);
}

void ShowButton(const Ref<Button>& button, bool shown)
{
    if (Button* b = button.Get())
        b->gameObject().SetActive(shown);
}

} // namespace

void SystemLock::Awake()
{
    systemLock = this;
    Show(closebtn, false);
    Show(resetBtn, false);
    // These two statics can carry values over from an earlier scene; once they are cleared,
    // AdjustTarget gives none until content is locked again.
    tempLock = nullptr;
    lockNow = false;
    ClearButton();
    mainCam = arCam;
}

void SystemLock::ClearButton()
{
    // Without the transport controls nothing is hidden here, which is why SetPresentVDO hides the
    // buttons itself.
    if (!isControlUI)
        return;
    for (const Ref<Button>* button : {&playBtn, &pauseBtn, &stopBtn, &reModelBtn})
        ShowButton(*button, false);
}

// The locker is a weak handle, so when its object is gone the choice falls back to the marker even
// while isLock is set. The result is none when imageTarget is unset or carries no manager, and
// callers then skip their step.
ObjectManagerVDO* SystemLock::ActingManager() const
{
    if (isLock)
        if (ObjectManagerVDO* locker = lockedBy.Get())
            return locker;
    GameObject* marker = imageTarget.Get();
    return marker ? marker->GetComponent<ObjectManagerVDO>() : nullptr;
}

void SystemLock::ClearLock()
{
    // The manager releases its content first, while tempLock and lockNow still describe the lock.
    ClearLockObject();
    Show(closebtn, false);
    Show(resetBtn, false);
    tempLock = nullptr;
    lockNow = false;
    // The activities' reset requests, in the fixed order that each one's place in its header gives.
    engine::RaiseResetRequests();
}

void SystemLock::ClearLockObject()
{
    if (ObjectManagerVDO* manager = ActingManager())
        manager->ClearLockingNow();
}

void SystemLock::LockObjectNow()
{
    if (ObjectManagerVDO* manager = ActingManager())
        manager->LockingNow();
}

// Puts the pivot back at a height of 1.5 above its parent's origin with unit scale; only the
// angles differ between callers.
void SystemLock::ResetCameraPivot(Vec3 euler)
{
    GameObject* pivot = resetCamera.Get();
    if (!pivot)
        return;
    pivot->transform().SetLocalPosition({0, 1.5f, 0});
    pivot->transform().SetLocalScale({1, 1, 1});
    pivot->transform().SetLocalEulerAngles(euler);
}

void SystemLock::ResetModel()
{
    if (ObjectManagerVDO* manager = ActingManager())
        manager->ResetModel();
    // This reset leaves the pivot pitched by 10 degrees, while ResetModel2 leaves it level. The
    // pivot is reset even when no manager was found.
    ResetCameraPivot({10, 0, 0});
}

void SystemLock::ResetModel2()
{
    if (ObjectManagerVDO* manager = ActingManager())
        manager->ResetModel();
    ResetCameraPivot({0, 0, 0});
}

void SystemLock::SetPresentVDO(MultimediaManager* vdo, bool isUI)
{
    // Both values must be set before PlayButtonClicked, which reads the manager to start it and
    // isControlUI to decide on the buttons.
    vdoManagerNow = vdo;
    isControlUI = isUI;
    PlayButtonClicked();
    // ShowTransport does nothing without the transport controls, so buttons left visible by the
    // previous content have to be hidden here.
    if (!isControlUI)
        for (const Ref<Button>* button : {&playBtn, &pauseBtn, &stopBtn, &reModelBtn})
            ShowButton(*button, false);
}

namespace {

// Gives the present manager only while its own object is switched on, so the transport buttons do
// not start or stop hidden media.
MultimediaManager* PresentShown()
{
    MultimediaManager* vdo = SystemLock::vdoManagerNow.Get();
    return vdo && vdo->gameObject().activeSelf() ? vdo : nullptr;
}

} // namespace

void SystemLock::PlayButtonClicked()
{
    // The buttons switch to the playing state even when there is no shown media to play.
    ShowTransport(true);
    if (MultimediaManager* vdo = PresentShown())
        vdo->Play();
}

void SystemLock::ShowTransport(bool playing)
{
    if (!isControlUI)
        return;
    ShowButton(pauseBtn, playing);
    ShowButton(playBtn, !playing);
    ShowButton(stopBtn, true);
    ShowButton(reModelBtn, true);
}

void SystemLock::PauseButtonClicked()
{
    ShowTransport(false);
    // Pausing uses the manager's Stop, while the stop button uses its Reset; both leave the play
    // button showing.
    if (MultimediaManager* vdo = PresentShown())
        vdo->Stop();
}

void SystemLock::StopButtonClicked()
{
    ShowTransport(false);
    if (MultimediaManager* vdo = PresentShown())
        vdo->Reset(false);
}

namespace {

Routine WaitOneFrame()
{
    co_await NextFrame{};
}

} // namespace

void SystemLock::PlayFullscreen(std::string, std::shared_ptr<AudioClip>) { (void)StartCoroutine(WaitOneFrame()); }

// Needs isLock, lockNow and a living tempLock together. When one of them is lacking the result is
// null and the adjust buttons do nothing.
Transform* SystemLock::AdjustTarget() const
{
    if (!isLock || !lockNow)
        return nullptr;
    GameObject* locked = tempLock.Get();
    return locked ? &locked->transform() : nullptr;
}

void SystemLock::MoveUp()
{
    // The step is taken in the parent's space, so up follows the orientation of whatever the
    // content is attached to.
    if (Transform* t = AdjustTarget())
        t->SetLocalPosition(t->localPosition() + Vec3{0, 1, 0} * moveFactor);
}

void SystemLock::MoveDown()
{
    if (Transform* t = AdjustTarget())
        t->SetLocalPosition(t->localPosition() + Vec3{0, -1, 0} * moveFactor);
}

void SystemLock::MoveRight()
{
    if (Transform* t = AdjustTarget())
        t->SetLocalPosition(t->localPosition() + Vec3{1, 0, 0} * moveFactor);
}

void SystemLock::MoveLeft()
{
    if (Transform* t = AdjustTarget())
        t->SetPosition(t->position() + Vec3{-1, 0, 0} * moveFactor);
}

void SystemLock::RotateUp()
{
    // Each press turns by rotateFactor degrees, added to the turn the object already has.
    if (Transform* t = AdjustTarget())
        t->Rotate(Vec3{rotateFactor, 0, 0});
}

void SystemLock::RotateDown()
{
    if (Transform* t = AdjustTarget())
        t->Rotate(Vec3{-rotateFactor, 0, 0});
}

void SystemLock::RotateRight()
{
    if (Transform* t = AdjustTarget())
        t->Rotate(Vec3{0, rotateFactor, 0});
}

void SystemLock::RotateLeft()
{
    if (Transform* t = AdjustTarget())
        t->Rotate(Vec3{0, -rotateFactor, 0});
}

void SystemLock::ScaleUp()
{
    // The step is added to each axis, not multiplied: with a factor of 1, a scale of {2, 2, 2}
    // becomes {3, 3, 3}, and {1, 2, 1} becomes {2, 3, 2}, which changes its proportions.
    if (Transform* t = AdjustTarget())
        t->SetLocalScale(t->localScale() + Vec3{1, 1, 1} * scaleFactor);
}

void SystemLock::ScaleDown()
{
    if (Transform* t = AdjustTarget())
        t->SetLocalScale(t->localScale() - Vec3{1, 1, 1} * scaleFactor);
}

} // namespace vantrel
