// The sound object of the menus: one object named "SoundObject" with an audio source, made from the
// scene's template by the first scene that holds a sound manager and kept across scene changes, so
// that a button's effect sounds to its end while the next scene opens.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class SoundManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SoundManager>& t);

    // The template, named "SoundObject" and carrying an audio source; the scene keeps it inactive,
    // so that only the copy is found by name.
    engine::Ref<engine::GameObject> soundObject;

    void Awake() override;
};

} // namespace vantrel
