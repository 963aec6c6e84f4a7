/*
 * Moves between three views, the group canvas, a group's sub-menu and a shape on the panel, by
 * switching objects on and off. ShowChoi records the group in CheckChoi, ShowShape leaves that
 * record alone, and CheckBackChoi reads it to find the way back. Start and a reset request both
 * return to the group canvas through close(), which does not touch the record.
 */
#include "activities/lessons/ScriptSelectButton.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/lessons/ShapeViewers.hpp"

#include <string>

namespace vantrel {

using activity::SetShown;
using activity::Slot;

void ScriptSelectButton::Start()
{
    for (size_t slot = 0; slot < CheckChoi.size(); ++slot)
        CheckChoi[slot] = false;
    activity::DropResetRequest(CheckResetM1_3);
    // close() below uses this reference, so the lookup has to run first.
    BTNClearlock = activity::FindCanvasTop();
    BTNClearlock->SetActive(true);
    CanvasChoi->SetActive(true);
    CanvasAnim->SetActive(false);
    close();
    HideSubMenusAndShapes();
}

void ScriptSelectButton::Update()
{
    activity::PollResetRequest(CheckResetM1_3, [this] { close(); });
}

void ScriptSelectButton::HideSubMenusAndShapes()
{
    for (size_t slot = 0; slot < kGroups; ++slot)
        SetShown(Choi, slot, false);
    for (size_t slot = 0; slot < kShapes; ++slot)
        SetShown(Shape, slot, false);
}

void ScriptSelectButton::ShowChoi(int group)
{
    // Clearing before setting keeps at most one group marked; CheckBackChoi depends on that to
    // reopen a single sub-menu.
    for (size_t slot = 0; slot < CheckChoi.size(); ++slot)
        CheckChoi[slot] = false;
    Slot(CheckChoi, static_cast<size_t>(group)) = true;
    // CheckChoi is indexed by the group number itself, Choi by one less: group 4 marks CheckChoi
    // slot 4 and shows Choi slot 3.
    SetShown(Choi, static_cast<size_t>(group - 1), true);
    CanvasChoi->SetActive(false);
    CanvasAnim->SetActive(true);
}

void ScriptSelectButton::ShowShape(int group, int letter)
{
    CanvasAnim->SetActive(false);
    CloseBTN->SetActive(true);
    PanelShowObj->SetActive(true);
    ScriptResetRotation::CheckResetRotate = true;
    // Group 2 with letter 2 gives 3 * 1 + 2, slot 5; group 9 with letter 0 gives slot 24, the last
    // of the 25.
    SetShown(Shape, static_cast<size_t>(ShapeIndex(group, letter)), true);
    BTNClearlock->SetActive(false);
}

void ScriptSelectButton::CheckBackChoi()
{
    // Group by group: opening one clears the others' slots, so only the kept sub-menu reopens.
    for (int group = 1; group <= kGroups; ++group)
        if (Slot(CheckChoi, static_cast<size_t>(group)))
            ShowChoi(group);
    // The panel stays shown and "CanvasTop" stays hidden.
    CloseBTN->SetActive(false);
    // Every slot is swept because only the group is recorded, not which shape is on view.
    for (size_t slot = 0; slot < kShapes; ++slot)
        SetShown(Shape, slot, false);
    activity::DropResetRequest(CheckResetM1_3);
}

void ScriptSelectButton::close()
{
    CanvasChoi->SetActive(true);
    CanvasAnim->SetActive(false);
    CloseBTN->SetActive(false);
    PanelShowObj->SetActive(false);
    BTNClearlock->SetActive(true);
    HideSubMenusAndShapes();
    activity::DropResetRequest(CheckResetM1_3);
}

void ScriptSelectButton::show()
{
    CloseBTN->SetActive(true);
    PanelShowObj->SetActive(true);
    ScriptResetRotation::CheckResetRotate = true;
}

void ScriptSelectButton::Describe(engine::TypeBuilder<ScriptSelectButton>& t)
{
    t.Field(VANTREL_MEMBER(ScriptSelectButton, PanelShowObj))
        .Field(VANTREL_MEMBER(ScriptSelectButton, Choi))
        .Field(VANTREL_MEMBER(ScriptSelectButton, Shape))
        .Field(VANTREL_MEMBER(ScriptSelectButton, CloseBTN))
        .Field(VANTREL_MEMBER(ScriptSelectButton, CanvasChoi))
        .Field(VANTREL_MEMBER(ScriptSelectButton, CanvasAnim))
        .Field(VANTREL_MEMBER(ScriptSelectButton, BTNClearlock))
        .Field(VANTREL_MEMBER(ScriptSelectButton, CheckChoi))
        .Op(VANTREL_MEMBER(ScriptSelectButton, CheckBackChoi))
        .Op(VANTREL_MEMBER(ScriptSelectButton, close))
        .Op(VANTREL_MEMBER(ScriptSelectButton, show));
    for (int group = 1; group <= kGroups; ++group)
        t.OpCall("ShowChoi" + std::to_string(group), [group](ScriptSelectButton& self) { self.ShowChoi(group); });
    // Groups 1 to 8 have shapes A, B and C; group 9 has A only.
    static const char* const kLetters[] = {"A", "B", "C"};
    // The inner bound gives 8 * 3 + 1 = 25 operations, Anim1A to Anim9A, one for each shape slot.
    // Group and letter are captured by value, so each operation keeps its own pair.
    for (int group = 1; group <= kGroups; ++group)
        for (int letter = 0; letter < (group < kGroups ? 3 : 1); ++letter)
            t.OpCall("Anim" + std::to_string(group) + kLetters[letter],
                     [group, letter](ScriptSelectButton& self) { self.ShowShape(group, letter); });
}

VANTREL_CONTENT_COMPONENT(ScriptSelectButton)

} // namespace vantrel
