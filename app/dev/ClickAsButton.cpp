#include "app/dev/ClickAsButton.hpp"

#include "platform/core/text.hpp"

namespace vantrel {

using namespace engine;

// The probe sits on a child object; on a root object the missing parent stops the handler with a
// null-reference error, as any missing object does.
void ClickAsButton::OnMouseUpAsButton()
{
    Ref<Transform> parent(transform().parent());
    Debug::Log("Click => " + parent->gameObject().name + "_" + gameObject().name);
}

VANTREL_COMPONENT(ClickAsButton)

} // namespace vantrel
