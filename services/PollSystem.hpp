// Registration with the API host.
#pragma once

#include "platform/registry.hpp"

#include <string>

namespace vantrel {

class PollSystem : public engine::Component {
public:
    // The app name sent with registration and likes; kept across scenes.
    static std::string ar_applicationname;
};

} // namespace vantrel
