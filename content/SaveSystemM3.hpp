// The version file of grade 3, persistent data folder + "/M3.fun" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using SaveSystemM3 = GradeSaveSystem<3>;

} // namespace vantrel
