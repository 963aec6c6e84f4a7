/*
 * Registers a variant that differs from the template only in its traits.
 */
#include "media/InteractivePrism.hpp"

namespace vantrel {

void InteractivePrism::Describe(engine::TypeBuilder<InteractivePrism>& t) { DescribeFamily(t); }

VANTREL_COMPONENT(InteractivePrism)

} // namespace vantrel
