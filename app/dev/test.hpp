// A developer probe of the marker-view counter: each start adds one view to the marker "test" and
// logs what the counter answered.
#pragma once

#include "platform/core/registry.hpp"

#include <string>

namespace vantrel {

class test : public engine::Component {
public:
    void Start() override;

    // The counter's answer: "1|" followed by the count, or an error status.
    static void LogReply(const std::string& text);
};

} // namespace vantrel
