/*
 * Exposes the media swap for the two-source variant, whose clip is cleared on the source itself.
 */
#include "media/InteractiveMultipleMediaForSwap1.hpp"

namespace vantrel {

void InteractiveMultipleMediaForSwap1::Describe(engine::TypeBuilder<InteractiveMultipleMediaForSwap1>& t)
{
    DescribeFamily(t);
    t.Op(VANTREL_MEMBER(InteractiveMultipleMediaForSwap1, SetActiveMedia))
        .Op(VANTREL_MEMBER(InteractiveMultipleMediaForSwap1, ClearAudio));
}

void InteractiveMultipleMediaForSwap1::SetActiveMedia(engine::Animator* __anim, engine::VideoPlayer* __media,
                                                      bool __isSplitSound, engine::AudioClip* __mediaSound)
{
    SwapMedia(__anim, __media, __isSplitSound, __mediaSound);
}

// A null `mediaSound` would not empty the source, because `clipOnlyWhenSet` makes `SetMovie` skip
// it. `mediaSound` is left as it is, so a later `SetMovie` with split sound assigns it again.
void InteractiveMultipleMediaForSwap1::ClearAudio() { audioSource->clip = nullptr; }

VANTREL_COMPONENT(InteractiveMultipleMediaForSwap1)

} // namespace vantrel
