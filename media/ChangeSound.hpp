// A sound player whose clip is chosen once, at creation, by the app's language.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/media/audio.hpp"

#include <memory>
#include <vector>

namespace vantrel {

class ChangeSound : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ChangeSound>& t);

    // One clip per language value (English 0, China 1, Thailand 2, Japan 3).
    std::vector<std::shared_ptr<engine::AudioClip>> clip = std::vector<std::shared_ptr<engine::AudioClip>>(2);
    engine::Ref<engine::AudioSource> audio;

    void Awake() override;

    void SetSeek(float seek);
    void Play();
    void Stop();
    void Pause();
};

} // namespace vantrel
