#include "content/JsonVersionApp.hpp"

#include "content/GameVersion.hpp"
#include "content/VersionAppVUQO.hpp"
#include "platform/net/json.hpp"
#include "platform/core/text.hpp"

#include <string>

namespace vantrel {

using namespace engine;

void JsonVersionApp::Describe(TypeBuilder<JsonVersionApp>& t)
{
    DescribeReplyFields(t);
    t.Field(VANTREL_MEMBER(JsonVersionApp, CheckVersionApp));
}

// Looked up when it starts, once every object of the scene exists.
void JsonVersionApp::Start()
{
    CheckVersionApp = GameObject::Find("CheckVersionApp");
    CheckVersionapp_ = CheckVersionApp->GetComponent<VersionAppVUQO>();
    LastLogin();
}

void JsonVersionApp::OnReply()
{
    Debug::Log(JsonText);
    // The build number is read with the lenient mapper, so a reply without it reads as 0; an empty
    // reply (no answer) decides nothing.
    auto mapped = MapFields<GameVersion>(JsonText);
    if (!mapped || !mapped->has_value())
        return;
    const int newest = mapped->value().VUQO_Tamberly;
    Debug::Log(std::to_string(newest));
    ConvertVersion = newest;
    CheckVersionapp_->CheckVersion();
}

VANTREL_COMPONENT(JsonVersionApp)

} // namespace vantrel
