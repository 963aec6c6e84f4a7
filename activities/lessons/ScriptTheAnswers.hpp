// The number fill-in: for now only its reset request, which the AR screen's close raises and
// the activity polls and clears once per frame.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class ScriptTheAnswers : public engine::Component {
public:
    VANTREL_RESET_REQUEST(ScriptTheAnswers, ResetM126, 8);
};

} // namespace vantrel
