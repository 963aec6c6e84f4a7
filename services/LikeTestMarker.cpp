/*
 * Stores the given content id in the static `ar_id` first, then has the like service, if one is
 * alive, refresh its toggle from that id.
 */
#include "services/LikeTestMarker.hpp"

#include "platform/core/text.hpp"
#include "services/LikeSystem.hpp"

namespace vantrel {

void LikeTestMarker::Describe(engine::TypeBuilder<LikeTestMarker>& t) { t.Op(VANTREL_MEMBER(LikeTestMarker, Show)); }

void LikeTestMarker::Show(int id)
{
    LikeSystem::ar_id = id;
    engine::Debug::Log("Content on screen: " + std::to_string(id));
    if (LikeSystem::instance)
        LikeSystem::instance->CheckLike();
}

VANTREL_COMPONENT(LikeTestMarker)

} // namespace vantrel
