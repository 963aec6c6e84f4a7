// Painting: for now only its reset request, which the AR screen's close raises and
// the activity polls and clears once per frame.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class PaintGM : public engine::Component {
public:
    static bool CheckReset_2;
};

} // namespace vantrel
