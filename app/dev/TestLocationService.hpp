// A developer probe of the device's location service: when it starts it asks for one fix and
// prints what it got, or why it got none.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"

namespace vantrel {

class TestLocationService : public engine::Component {
public:
    // At most this many one-second waits for the service to leave its initializing state.
    static constexpr int kMaxWaits = 20;

    void Start() override;

    engine::Routine AskLocation();
};

} // namespace vantrel
