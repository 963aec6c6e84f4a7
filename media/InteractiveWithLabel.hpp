// An interactive model that, at the end of its animation, gives way to the same model with callout
// labels until the next standby.
#pragma once

#include "media/InteractiveModelFamily.hpp"

namespace vantrel {

class InteractiveWithLabel : public InteractiveModelFamily<InteractiveTraits> {
public:
    static void Describe(engine::TypeBuilder<InteractiveWithLabel>& t);

    engine::Ref<engine::GameObject> mainModel;
    engine::Ref<engine::GameObject> labelModel;

    void ResetToStandby() override;
    void EndAnimation() override;
};

} // namespace vantrel
