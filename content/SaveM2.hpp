// The version keeper of grade 2, on the scene object "CheckUpdateM2" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using SaveM2 = GradeKeeper<2>;

} // namespace vantrel
