// Likes of the marker content on screen. The AR scene's like toggle posts a like of `ar_id` to the
// API host; an accepted like ("Success") is kept as the preference named by the content id in
// decimal, and `CheckLike` hides the toggle's top-level object for contents liked on this device.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <string>

namespace engine {
class WebRequest;
}

namespace vantrel {

class LikeSystem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LikeSystem>& t);

    // The one created last; reads none once its object is destroyed.
    inline static engine::Ref<LikeSystem> instance;
    // The id of the marker content on screen; written by the AR screen before it calls CheckLike.
    inline static int ar_id = 0;

    engine::Ref<engine::Toggle> likeIcon;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Submit();
    void PostData();
    void CheckLike();

    // The preference that records an accepted like of content `id`.
    static std::string LikeKey(int id);

private:
    void HandleReply(const engine::WebRequest& request, int likedId);

    std::string url = DefaultUrl();
    static std::string DefaultUrl();
};
VANTREL_STATIC(LikeSystem, instance)
VANTREL_STATIC(LikeSystem, ar_id)

} // namespace vantrel
