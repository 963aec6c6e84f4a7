#include "content/VersionAppVUQO.hpp"

#include "content/JsonVersionApp.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/settings.hpp"

#include <optional>

namespace vantrel {

using namespace engine;

void VersionAppVUQO::Describe(TypeBuilder<VersionAppVUQO>& t)
{
    t.Field(VANTREL_MEMBER(VersionAppVUQO, VersionApplication))
        .Field(VANTREL_MEMBER(VersionAppVUQO, JsonVersionApp))
        .Field(VANTREL_MEMBER(VersionAppVUQO, JsonApp))
        .Field(VANTREL_MEMBER(VersionAppVUQO, PanelUpdate))
        .Op(VANTREL_MEMBER(VersionAppVUQO, CheckVersion))
        .Op(VANTREL_MEMBER(VersionAppVUQO, UpdateVersion));
}

void VersionAppVUQO::Start()
{
    JsonApp = GameObject::Find("jsonVersionApp");
    JsonVersionApp = JsonApp->GetComponent<vantrel::JsonVersionApp>();
}

// An equal build is not older: the panel hides.
void VersionAppVUQO::CheckVersion()
{
    PanelUpdate->SetActive(VersionApplication < vantrel::JsonVersionApp::ConvertVersion);
}

std::string VersionAppVUQO::StorePage(RuntimePlatform platform)
{
    const bool iphone = platform == RuntimePlatform::IPhonePlayer;
    auto given = RunSetting(iphone ? "STORE_IPHONE" : "STORE_ANDROID");
    // An empty setting gives no page: the app's own stays.
    if (given && !given->empty())
        return *given;
    return iphone ? kAppStorePage : kGooglePlayPage;
}

void VersionAppVUQO::UpdateVersion()
{
    Application::OpenURL(StorePage(Application::platform()));
    Application::Quit();
}

VANTREL_COMPONENT(VersionAppVUQO)

} // namespace vantrel
