// The number fill-in: for now only its reset request, which the AR screen's close raises and
// the activity polls and clears once per frame.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class ScriptTheAnswers : public engine::Component {
public:
    static bool ResetM126;
};

} // namespace vantrel
