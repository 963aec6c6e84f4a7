// An interactive model whose play leaves a split sound that already plays alone.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

struct InteractivePrismTraits : InteractiveTraits {
    static constexpr SplitSoundStart sound = SplitSoundStart::WhenIdle;
};

class InteractivePrism : public InteractiveModelFamily<InteractivePrismTraits> {
public:
    static void Describe(engine::TypeBuilder<InteractivePrism>& t);
};

} // namespace vantrel
