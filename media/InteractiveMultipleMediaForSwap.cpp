/*
 * Exposes the family's media swap and a way to drop the clip as operations that content can bind
 * to.
 */
#include "media/InteractiveMultipleMediaForSwap.hpp"

namespace vantrel {

void InteractiveMultipleMediaForSwap::Describe(engine::TypeBuilder<InteractiveMultipleMediaForSwap>& t)
{
    DescribeFamily(t);
    t.Op(VANTREL_MEMBER(InteractiveMultipleMediaForSwap, SetActiveMedia))
        .Op(VANTREL_MEMBER(InteractiveMultipleMediaForSwap, ClearAudio));
}

void InteractiveMultipleMediaForSwap::SetActiveMedia(engine::Animator* __anim, engine::VideoPlayer* __media,
                                                     bool __isSplitSound, engine::AudioClip* __mediaSound)
{
    SwapMedia(__anim, __media, __isSplitSound, __mediaSound);
}

// Clears the field alone: the source keeps its clip until a `SetMovie` with `isSplitSound` set
// assigns the null. A `SetActiveMedia` in between overwrites the field with its own sound.
void InteractiveMultipleMediaForSwap::ClearAudio() { mediaSound = nullptr; }

VANTREL_COMPONENT(InteractiveMultipleMediaForSwap)

} // namespace vantrel
