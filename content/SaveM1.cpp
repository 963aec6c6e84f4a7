#include "content/SaveM1.hpp"

namespace vantrel {

VANTREL_COMPONENT(SaveM1)

} // namespace vantrel
