// The clock's hold buttons: pressing raises the minute needle's turn request, and the release
// drops both requests, so the needle turns for as long as a button is held. Which control calls
// which operation, on press or on release, is the content's choice.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class ButtonControllerNeedleLong : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ButtonControllerNeedleLong>& t);

    void BtnUp();
    void BtnDown();
    void NoDrag();
};

} // namespace vantrel
