// The record of grade 2's version file, class "VersionDataM2" with the members "versionAppM2_1"
// and "versionAppM2_2" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using VersionDataM2 = GradeVersionData<2>;

} // namespace vantrel
