#include "content/SaveM2.hpp"

namespace vantrel {

VANTREL_COMPONENT(SaveM2)

} // namespace vantrel
