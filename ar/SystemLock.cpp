#include "ar/SystemLock.hpp"

namespace vantrel {

bool SystemLock::isLock = false;
bool SystemLock::tempLock = false;
bool SystemLock::lockNow = false;

VANTREL_COMPONENT(SystemLock)

} // namespace vantrel
