// An interactive model whose content swaps the animator, video and sound it plays (bound to the
// content's controls through `SetActiveMedia`); its play leaves a split sound that already plays alone.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

struct InteractiveSwapTraits : InteractiveTraits {
    static constexpr SplitSoundStart sound = SplitSoundStart::WhenIdle;
};

class InteractiveMultipleMediaForSwap : public InteractiveModelFamily<InteractiveSwapTraits> {
public:
    static void Describe(engine::TypeBuilder<InteractiveMultipleMediaForSwap>& t);

    // Makes the given media the content's and plays them at once when the content is shown.
    void SetActiveMedia(engine::Animator* __anim, engine::VideoPlayer* __media, bool __isSplitSound,
                        engine::AudioClip* __mediaSound);
    // The next `SetMovie` leaves the sound source without a clip.
    void ClearAudio();
};

} // namespace vantrel
