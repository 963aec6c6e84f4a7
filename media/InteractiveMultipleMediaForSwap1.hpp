// The swapping interactive model with a second sound track: its play starts each source that is
// silent, and its `SetMovie` keeps the source's clip while no clip is given.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

struct InteractiveSwap1Traits : InteractiveTraits {
    static constexpr SplitSoundStart sound = SplitSoundStart::EachWhenIdle;
    static constexpr bool secondSource = true;
    static constexpr bool clipOnlyWhenSet = true;
};

class InteractiveMultipleMediaForSwap1 : public InteractiveModelFamily<InteractiveSwap1Traits> {
public:
    static void Describe(engine::TypeBuilder<InteractiveMultipleMediaForSwap1>& t);

    void SetActiveMedia(engine::Animator* __anim, engine::VideoPlayer* __media, bool __isSplitSound,
                        engine::AudioClip* __mediaSound);
    // Empties the first source's clip at once.
    void ClearAudio();
};

} // namespace vantrel
