/*
 * Registers a manager that adds nothing to the family's shared fields.
 */
#include "media/InteractiveModel.hpp"

namespace vantrel {

void InteractiveModel::Describe(engine::TypeBuilder<InteractiveModel>& t) { DescribeFamily(t); }

VANTREL_COMPONENT(InteractiveModel)

} // namespace vantrel
