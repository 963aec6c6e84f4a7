// The app-version fetcher on the scene object "jsonVersionApp": asks the app-version address for the
// newest build number and has the checker on "CheckVersionApp" compare it with the running build.
#pragma once

#include "content/ReplyFetcher.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class VersionAppVUQO;

class JsonVersionApp : public ReplyFetcher {
public:
    static void Describe(engine::TypeBuilder<JsonVersionApp>& t);

    // The newest build number of the last reply; 0 at launch.
    inline static int ConvertVersion = 0;

    engine::Ref<engine::GameObject> CheckVersionApp;

    void Start() override;

protected:
    void OnReply() override;

private:
    engine::Ref<VersionAppVUQO> CheckVersionapp_;
};
VANTREL_STATIC(JsonVersionApp, ConvertVersion)

} // namespace vantrel
