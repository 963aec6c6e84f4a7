// The version file of grade 1, persistent data folder + "/M1.fun" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using SaveSystemM1 = GradeSaveSystem<1>;

} // namespace vantrel
