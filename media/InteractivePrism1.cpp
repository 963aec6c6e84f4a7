/*
 * Registers the two-source variant; `DescribeFamily` adds `audioSource2` because of its traits.
 */
#include "media/InteractivePrism1.hpp"

namespace vantrel {

void InteractivePrism1::Describe(engine::TypeBuilder<InteractivePrism1>& t) { DescribeFamily(t); }

VANTREL_COMPONENT(InteractivePrism1)

} // namespace vantrel
