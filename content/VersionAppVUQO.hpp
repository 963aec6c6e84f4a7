// The app-version checker on the scene object "CheckVersionApp": shows the update panel while the
// running build is older than the newest one, and its button sends the user to the app's store page.
//
// The store pages are the app's own: the Google Play page everywhere but on iPhone, where it is the
// App Store page. A run may give others with the settings "STORE_ANDROID" and "STORE_IPHONE".
#pragma once

#include "platform/app/app.hpp"
#include "platform/core/registry.hpp"

#include <string>

namespace vantrel {

class JsonVersionApp;

class VersionAppVUQO : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VersionAppVUQO>& t);

    static constexpr const char* kGooglePlayPage = "https://play.google.com/store/apps/details?id=com.vantrel.ar";
    static constexpr const char* kAppStorePage = "https://apps.apple.com/app/vantrel-ar/id6450000001";

    // The build number of the running app.
    int VersionApplication = 0;
    engine::Ref<vantrel::JsonVersionApp> JsonVersionApp;
    engine::Ref<engine::GameObject> JsonApp;
    engine::Ref<engine::GameObject> PanelUpdate;

    void Start() override;

    void CheckVersion();
    void UpdateVersion();

    // The store page for a platform, after the run's settings.
    static std::string StorePage(engine::RuntimePlatform platform);
};

} // namespace vantrel
