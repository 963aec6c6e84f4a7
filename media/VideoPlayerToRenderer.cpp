/*
 * Hands the player's texture to the renderers anew in each playing frame, so a texture the player
 * replaces is picked up; player and every renderer must be set.
 */
#include "media/VideoPlayerToRenderer.hpp"

namespace vantrel {

void VideoPlayerToRenderer::Describe(engine::TypeBuilder<VideoPlayerToRenderer>& t)
{
    t.Field(VANTREL_MEMBER(VideoPlayerToRenderer, player)).Field(VANTREL_MEMBER(VideoPlayerToRenderer, renderers));
}

void VideoPlayerToRenderer::Update()
{
    if (!player->isPlaying())
        return;
    for (engine::Ref<engine::Renderer>& renderer : renderers)
        renderer->material()->mainTexture = player->texture();
}

VANTREL_COMPONENT(VideoPlayerToRenderer)

} // namespace vantrel
