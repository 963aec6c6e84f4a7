/*
 * Registers the variant whose `media` field is a list of players, with no operations of its own.
 */
#include "media/InteractiveModel_withMultipleVDO.hpp"

namespace vantrel {

void InteractiveModel_withMultipleVDO::Describe(engine::TypeBuilder<InteractiveModel_withMultipleVDO>& t) { DescribeFamily(t); }

VANTREL_COMPONENT(InteractiveModel_withMultipleVDO)

} // namespace vantrel
