// The record of grade 1's version file, class "VersionDataM1" with the members "versionAppM1_1"
// and "versionAppM1_2" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using VersionDataM1 = GradeVersionData<1>;

} // namespace vantrel
