#include "content/JsonM3.hpp"

namespace vantrel {

VANTREL_COMPONENT(JsonM3)

} // namespace vantrel
