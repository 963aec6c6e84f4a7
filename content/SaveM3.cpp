#include "content/SaveM3.hpp"

namespace vantrel {

VANTREL_COMPONENT(SaveM3)

} // namespace vantrel
