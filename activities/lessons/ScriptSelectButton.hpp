// The shape menu: for now only its reset request, which the AR screen's close raises and
// the activity polls and clears once per frame.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class ScriptSelectButton : public engine::Component {
public:
    VANTREL_RESET_REQUEST(ScriptSelectButton, CheckResetM1_3, 5);
};

} // namespace vantrel
