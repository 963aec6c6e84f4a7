/*
 * Runs a model that alternates between a standby menu and a chosen animation. The end of an
 * animation and a tap both lead to `Standby`, which shows the menu, while `OnToggleUI` hides it
 * and starts the state it is given. `isStandby` is set by the one and cleared by the other, and a
 * tap acts only while it is false.
 */
#include "media/InteractiveModelC2.hpp"

#include "platform/render/camera.hpp"

namespace vantrel {

void InteractiveModelC2::Describe(engine::TypeBuilder<InteractiveModelC2>& t)
{
    DescribeFamily(t);
    t.Field(VANTREL_MEMBER(InteractiveModelC2, canvasUI))
        .Field(VANTREL_MEMBER(InteractiveModelC2, panelUI))
        .Field(VANTREL_MEMBER(InteractiveModelC2, toggles))
        .Property("isStandby", &InteractiveModelC2::standingBy)
        .Op(VANTREL_MEMBER(InteractiveModelC2, Standby))
        .Op(VANTREL_MEMBER(InteractiveModelC2, OnToggleUI));
}

void InteractiveModelC2::Update()
{
    // The menu faces whichever camera shows the content: the AR camera on the marker, the lock
    // camera while the content is locked.
    if (engine::Canvas* canvas = canvasUI->GetComponent<engine::Canvas>())
        canvas->worldCamera = SystemLock::systemLock->mainCam;
}

void InteractiveModelC2::ResetToStandby() { canvasUI->SetActive(false); }

void InteractiveModelC2::EndAnimation()
{
    // Only the media halt here; the animator stays enabled, unlike in `Stop`, and then gets the
    // Standby trigger.
    if (media)
        media->Stop();
    if (isSplitSound)
        audioSource->Stop();
    Standby();
}

void InteractiveModelC2::Standby()
{
    isStandby = true;
    _anim->SetTrigger("Standby");
    canvasUI->SetActive(true);
}

void InteractiveModelC2::ClickedNow()
{
    if (!isStandby)
        Standby();
}

void InteractiveModelC2::OnToggleUI(int n)
{
    // Cleared so that the next tap calls `Standby` again.
    isStandby = false;
    canvasUI->SetActive(false);
    SetAnim(n);
}

VANTREL_COMPONENT(InteractiveModelC2)

} // namespace vantrel
