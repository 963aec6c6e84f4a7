// The version keeper of grade 3, on the scene object "CheckUpdateM3" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

using SaveM3 = GradeKeeper<3>;

VANTREL_STATIC(SaveM3, checkSave)
VANTREL_STATIC(SaveM3, checkLoad)

} // namespace vantrel
