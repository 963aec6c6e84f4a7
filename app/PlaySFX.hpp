// Button effects: a click sounds its clip once on the persistent sound object, over whatever else
// is sounding.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"

namespace vantrel {

class PlaySFX : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlaySFX>& t);

    void Play(engine::AudioClip* sfx);
};

} // namespace vantrel
