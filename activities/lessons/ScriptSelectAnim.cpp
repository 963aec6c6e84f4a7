/*
 * Switches between the choice canvas and the model panel by turning objects on and off; no field
 * records which view is open. Start looks up the top canvas and then goes through close(), the
 * closed state that Update also restores when a reset is requested. The bound operations open one
 * model, or the panel alone, and raise a static flag that the rotation viewers consume.
 */
#include "activities/lessons/ScriptSelectAnim.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/lessons/ShapeViewers.hpp"

#include <string>

namespace vantrel {

using activity::SetShown;

void ScriptSelectAnim::Start()
{
    activity::DropResetRequest(ResetAnmin_5);
    // Has to run before close(), which uses this reference.
    BtnClearLock = activity::FindCanvasTop();
    BtnClearLock->SetActive(true);
    CanvasChoi->SetActive(true);
    close();
    for (size_t slot = 0; slot < kChoiceSlots; ++slot)
        SetShown(Choi, slot, false);
}

void ScriptSelectAnim::Update()
{
    activity::PollResetRequest(ResetAnmin_5, [this] { close(); });
}

void ScriptSelectAnim::ShowChoi(int choice)
{
    // Choices count from 1 and slots from 0, so choice 6 shows slot 5. Other slots are not hidden
    // here; close() does that.
    SetShown(Choi, static_cast<size_t>(choice - 1), true);
    CanvasChoi->SetActive(false);
    PanelShowObj->SetActive(true);
    ScriptResetRotation::CheckResetRotate = true;
    CloseBTN->SetActive(true);
    BtnClearLock->SetActive(false);
}

void ScriptSelectAnim::close()
{
    BtnClearLock->SetActive(true);
    activity::DropResetRequest(ResetAnmin_5);
    ScriptResetAnimrotate::CheckResetRotate = true;
    CanvasChoi->SetActive(true);
    CloseBTN->SetActive(false);
    PanelShowObj->SetActive(false);
    for (size_t slot = 0; slot < kChoiceSlots; ++slot)
        SetShown(Choi, slot, false);
}

void ScriptSelectAnim::show()
{
    CloseBTN->SetActive(true);
    PanelShowObj->SetActive(true);
    ScriptResetAnimrotate::CheckResetRotate = true;
}

void ScriptSelectAnim::Describe(engine::TypeBuilder<ScriptSelectAnim>& t)
{
    t.Field(VANTREL_MEMBER(ScriptSelectAnim, PanelShowObj))
        .Field(VANTREL_MEMBER(ScriptSelectAnim, Choi))
        .Field(VANTREL_MEMBER(ScriptSelectAnim, CloseBTN))
        .Field(VANTREL_MEMBER(ScriptSelectAnim, CanvasChoi))
        .Field(VANTREL_MEMBER(ScriptSelectAnim, BtnClearLock))
        .Op(VANTREL_MEMBER(ScriptSelectAnim, close))
        .Op(VANTREL_MEMBER(ScriptSelectAnim, show));
    // The lambda copies choice, so each operation keeps its own number after the loop ends.
    for (int choice = 1; choice <= kChoices; ++choice)
        t.OpCall("ShowChoi" + std::to_string(choice), [choice](ScriptSelectAnim& self) { self.ShowChoi(choice); });
}

VANTREL_CONTENT_COMPONENT(ScriptSelectAnim)

} // namespace vantrel
