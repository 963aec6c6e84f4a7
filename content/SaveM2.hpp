// The version keeper of grade 2, on the scene object "CheckUpdateM2" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

using SaveM2 = GradeKeeper<2>;

VANTREL_STATIC(SaveM2, checkSave)
VANTREL_STATIC(SaveM2, checkLoad)

} // namespace vantrel
