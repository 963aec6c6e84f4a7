#include "content/JsonM2.hpp"

namespace vantrel {

VANTREL_COMPONENT(JsonM2)

} // namespace vantrel
