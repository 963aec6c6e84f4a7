// The engine's video player as marker content carries it: for now the file it plays (`url`) and its
// play settings, which the content manager re-points at the content's own video folder after a load.
#pragma once

#include "platform/core/registry.hpp"

#include <string>

namespace engine {

class VideoPlayer : public Component {
public:
    static void Describe(TypeBuilder<VideoPlayer>& t);

    std::string url;
    bool playOnAwake = false;
    bool isLooping = false;
};

} // namespace engine
