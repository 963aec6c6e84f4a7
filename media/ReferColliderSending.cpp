/*
 * Forwards a press to the manager's ClickedNow; an interactive VDOManager fills in vdoManager
 * itself during its start step.
 */
#include "media/ReferColliderSending.hpp"

#include "platform/core/text.hpp"

namespace vantrel {

void ReferColliderSending::Describe(engine::TypeBuilder<ReferColliderSending>& t)
{
    t.Field(VANTREL_MEMBER(ReferColliderSending, vdoManager));
}

void ReferColliderSending::OnMouseDown()
{
    engine::Debug::Log("CLICKKKKKKKKKKK");
    vdoManager->ClickedNow();
}

VANTREL_COMPONENT(ReferColliderSending)

} // namespace vantrel
