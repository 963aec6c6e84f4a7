// The go button of a paged how-to screen: shown exactly while the last page is the current one,
// which it is from the moment the glide toward it starts.
#pragma once

#include "app/ScrollSnapRect.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/ui.hpp"

namespace vantrel {

class HowToFinish : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HowToFinish>& t);

    engine::Ref<engine::Button> goBtn;
    engine::Ref<ScrollSnapRect> scrollSnap;

    void LateUpdate() override;

private:
    bool isOn = false;
};

} // namespace vantrel
