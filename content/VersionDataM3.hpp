// The record of grade 3's version file, class "VersionDataM3" with the members "versionAppM3_1"
// and "versionAppM3_2" (see content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using VersionDataM3 = GradeVersionData<3>;

} // namespace vantrel
