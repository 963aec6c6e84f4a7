#include "services/LikeSystem.hpp"

#include "platform/app/app.hpp"
#include "platform/net/net.hpp"
#include "platform/core/text.hpp"
#include "services/API_Result.hpp"
#include "services/AppHosts.hpp"
#include "services/PollSystem.hpp"
#include "services/conServ.hpp"

namespace vantrel {

using namespace engine;

void LikeSystem::Describe(TypeBuilder<LikeSystem>& t)
{
    t.Field(VANTREL_MEMBER(LikeSystem, likeIcon))
        .Op(VANTREL_MEMBER(LikeSystem, Submit))
        .Op(VANTREL_MEMBER(LikeSystem, PostData))
        .Op(VANTREL_MEMBER(LikeSystem, CheckLike));
}

std::string LikeSystem::DefaultUrl() { return AppHosts::ApiHost() + "/api/ar/like"; }

std::string LikeSystem::LikeKey(int id) { return std::to_string(id); }

void LikeSystem::Awake() { instance = this; }

// The like does not use the location; the service runs while the AR scene is up, as on the phone.
void LikeSystem::Start() { LocationService::Start(); }

void LikeSystem::OnDestroy() { LocationService::Stop(); }

void LikeSystem::Submit() { PostData(); }

void LikeSystem::PostData()
{
    // The like is recorded for the content it was posted for, even when another content is on
    // screen by the time the reply arrives.
    const int likedId = ar_id;
    conServ::Fields fields;
    fields.emplace_back("device_id", SystemInfo::deviceUniqueIdentifier());
    Debug::Log("AR_ID ==> " + std::to_string(likedId));
    fields.emplace_back("ar_id", std::to_string(likedId));
    fields.emplace_back("ar_applicationname", PollSystem::ar_applicationname);
    fields.emplace_back("comment", "");
    Ref<LikeSystem> self(this);
    StartCoroutine(conServ::POST(url, std::move(fields), [self, likedId](const WebRequest& request) {
        if (self)
            self->HandleReply(request, likedId);
    }));
}

void LikeSystem::HandleReply(const WebRequest& request, int likedId)
{
    auto result = API_Result::FromReply(request);
    // No record, or any other message, leaves the toggle as it is.
    if (!result || result->message != "Success")
        return;
    PlayerPrefs::SetString(LikeKey(likedId), "true");
    CheckLike();
}

void LikeSystem::CheckLike()
{
    if (!likeIcon)
        return;
    GameObject& top = likeIcon->transform().root()->gameObject();
    top.SetActive(!PlayerPrefs::HasKey(LikeKey(ar_id)));
}

VANTREL_COMPONENT(LikeSystem)

} // namespace vantrel
