#include "services/GetViewInDoScene.hpp"

namespace vantrel {

void GetViewInDoScene::Describe(engine::TypeBuilder<GetViewInDoScene>& t)
{
    t.Field(VANTREL_MEMBER(GetViewInDoScene, service));
}

void GetViewInDoScene::Awake()
{
    service = GetComponent<GetServiceCount>();
    if (!service)
        return;
    // This component may be created before its counter has taken its viewer.
    service->ClearView("Loading...");
    service->GetViewerNotIncrease();
}

VANTREL_COMPONENT(GetViewInDoScene)

} // namespace vantrel
