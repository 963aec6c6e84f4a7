// The version file of grade 2, persistent data folder + "/M2.fun" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using SaveSystemM2 = GradeSaveSystem<2>;

} // namespace vantrel
