// The hub of an AR scene: its lock record outlives scenes.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class SystemLock : public engine::Component {
public:
    static bool isLock;
    static bool tempLock;
    static bool lockNow;
};

} // namespace vantrel
