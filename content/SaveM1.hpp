// The version keeper of grade 1, on the scene object "CheckUpdateM1" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

using SaveM1 = GradeKeeper<1>;

VANTREL_STATIC(SaveM1, checkSave)
VANTREL_STATIC(SaveM1, checkLoad)

} // namespace vantrel
