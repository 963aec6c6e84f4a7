/*
 * Each enabling repeats the lookup by name, so a camera created anew in the meantime is picked up;
 * a failed lookup logs a warning and clears the canvas's camera as well as the field.
 */
#include "app/FindCamera.hpp"

#include "platform/core/text.hpp"
#include "platform/ui/ui.hpp"

namespace vantrel {

void FindCamera::Describe(engine::TypeBuilder<FindCamera>& t) { t.Field(VANTREL_MEMBER(FindCamera, setWorldCamera)); }

void FindCamera::OnEnable()
{
    engine::GameObject* object = engine::GameObject::Find("Camera");
    setWorldCamera = object ? object->GetComponent<engine::Camera>() : nullptr;
    if (!setWorldCamera)
        engine::Debug::LogWarning("FindCamera on '" + gameObject().Path() + "': no camera on an object named Camera");
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->worldCamera = setWorldCamera;
}

VANTREL_COMPONENT(FindCamera)

} // namespace vantrel
