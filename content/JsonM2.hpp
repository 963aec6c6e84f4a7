// The version fetcher of one grade-2 volume, on "jsonM2_1" and "jsonM2_2" (see
// content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using JsonM2 = GradeFetcher<2>;

} // namespace vantrel
