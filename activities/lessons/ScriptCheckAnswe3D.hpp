// The typed-answer sequence: for now only its reset request, which the AR screen's close raises and
// the activity polls and clears once per frame.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class ScriptCheckAnswe3D : public engine::Component {
public:
    VANTREL_RESET_REQUEST(ScriptCheckAnswe3D, ResetM128, 10);
};

} // namespace vantrel
