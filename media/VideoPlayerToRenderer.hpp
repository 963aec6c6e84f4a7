// Shows a playing video on a list of renderers: once per frame, while its player plays, each
// renderer's own material shows the player's picture. A paused or stopped player changes nothing,
// so the renderers keep the last picture they were given.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/media/video.hpp"
#include "platform/render/renderer.hpp"

#include <vector>

namespace vantrel {

class VideoPlayerToRenderer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VideoPlayerToRenderer>& t);

    engine::Ref<engine::VideoPlayer> player;
    std::vector<engine::Ref<engine::Renderer>> renderers;

    void Update() override;
};

} // namespace vantrel
