/*
 * Casts a ray from the main camera through the pointer when a press ends, and passes the hit to
 * ShowContent. A ray that meets nothing leaves the plane as it was.
 */
#include "ar/ZoomPlane.hpp"

#include "ar/SystemLock.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"

namespace vantrel {

using namespace engine;

void ZoomPlane::Describe(TypeBuilder<ZoomPlane>& t)
{
    t.Field(VANTREL_MEMBER(ZoomPlane, plane)).Op(VANTREL_MEMBER(ZoomPlane, ShowContent));
}

void ZoomPlane::OnMouseUpAsButton()
{
    Camera& camera = *SystemLock::systemLock->mainCam;
    auto hit = Physics::Raycast(camera.ScreenPointToRay(Input::mousePosition()), 100000);
    if (hit)
        ShowContent(hit->point, &hit->gameObject() == &gameObject());
}

void ZoomPlane::ShowContent(Vec3 pos, bool isOn)
{
    plane->SetActive(isOn);
    // Position comes before LookAt, because the turn depends on where the plane stands.
    plane->transform().SetPosition(pos);
    plane->transform().LookAt(SystemLock::systemLock->mainCam->transform().position());
}

VANTREL_COMPONENT(ZoomPlane)

} // namespace vantrel
