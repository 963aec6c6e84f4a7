#include "services/PollSystem.hpp"

namespace vantrel {

std::string PollSystem::ar_applicationname;

VANTREL_COMPONENT(PollSystem)

} // namespace vantrel
