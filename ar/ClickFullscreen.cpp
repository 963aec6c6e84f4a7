/*
 * Looks the hub up once in Awake and keeps it, so that each tap only passes this content's own
 * vdoPath and sound on to PlayFullscreen.
 */
#include "ar/ClickFullscreen.hpp"

#include "platform/core/text.hpp"

namespace vantrel {

using namespace engine;

void ClickFullscreen::Describe(TypeBuilder<ClickFullscreen>& t)
{
    t.Field(VANTREL_MEMBER(ClickFullscreen, vdoPath)).Field(VANTREL_MEMBER(ClickFullscreen, sound)).Field(VANTREL_MEMBER(ClickFullscreen, system));
}

void ClickFullscreen::Awake()
{
    GameObject* hub = GameObject::Find("SystemLock");
    // Replaces whatever the field held before, with null when the scene has no such object.
    system = hub ? hub->GetComponent<SystemLock>() : nullptr;
}

void ClickFullscreen::OnMouseDown()
{
    Debug::Log("FullScreen");
    system->PlayFullscreen(vdoPath, sound);
}

VANTREL_COMPONENT(ClickFullscreen)

} // namespace vantrel
