// The version fetcher of one grade-3 volume, on "jsonM3_1" and "jsonM3_2" (see
// content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using JsonM3 = GradeFetcher<3>;

} // namespace vantrel
