/*
 * Opens a menu when the first animation ends and lets its toggles pick the visible panel and the
 * animator's next state. `_animState` gates this: `EndAnimation` acts only while it is 0, and
 * `SetAnim` changes it.
 */
#include "media/InteractiveModelC1.hpp"

namespace vantrel {

engine::GameObject& InteractiveMenu::Panel(size_t i) const
{
    if (i >= panelUI.size())
        throw std::runtime_error("panelUI has no entry " + std::to_string(i) + " for toggle " + std::to_string(i));
    return *panelUI[i];
}

void InteractiveModelC1::Describe(engine::TypeBuilder<InteractiveModelC1>& t)
{
    DescribeFamily(t);
    t.Field(VANTREL_MEMBER(InteractiveModelC1, canvasUI))
        .Field(VANTREL_MEMBER(InteractiveModelC1, panelUI))
        .Field(VANTREL_MEMBER(InteractiveModelC1, toggles))
        .Op(VANTREL_MEMBER(InteractiveModelC1, OnToggleUI));
}

void InteractiveModelC1::ResetToStandby() { canvasUI->SetActive(false); }

void InteractiveModelC1::EndAnimation()
{
    // An animation that ends in state 2, for example, changes nothing here.
    if (_animState != 0)
        return;
    SetAnim(1);
    canvasUI->SetActive(true);
}

void InteractiveModelC1::OnToggleUI(int n)
{
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (toggles[i]->isOn) {
            Panel(i).SetActive(true);
            // The state is the caller's `n`, not `i`: with only toggle 0 on and `n` = 2, panel 0
            // opens and the animator gets state 2.
            SetAnim(n);
        } else {
            Panel(i).SetActive(false);
        }
    }
}

VANTREL_COMPONENT(InteractiveModelC1)

} // namespace vantrel
