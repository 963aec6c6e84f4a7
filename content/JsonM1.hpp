// The version fetcher of one grade-1 volume, on "jsonM1_1" and "jsonM1_2" (see
// content/GradeVersion.hpp).
#pragma once

#include "content/GradeVersion.hpp"

namespace vantrel {

using JsonM1 = GradeFetcher<1>;

} // namespace vantrel
