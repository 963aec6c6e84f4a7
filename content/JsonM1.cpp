#include "content/JsonM1.hpp"

namespace vantrel {

VANTREL_COMPONENT(JsonM1)

} // namespace vantrel
