// An interactive model with two sound tracks: its play starts both from their start when the first
// one is silent, whatever the second one does.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

struct InteractivePrism1Traits : InteractiveTraits {
    static constexpr SplitSoundStart sound = SplitSoundStart::BothWhenFirstIdle;
    static constexpr bool secondSource = true;
};

class InteractivePrism1 : public InteractiveModelFamily<InteractivePrism1Traits> {
public:
    static void Describe(engine::TypeBuilder<InteractivePrism1>& t);
};

} // namespace vantrel
