// The dial's fine step ring: 240 forward zones "plus1 (1)" to "plus1 (240)" and 240 backward zones
// "Delete (1)" to "Delete (240)", found by name at start (all of them active then) and known by
// name on contact. Zone numbers run round the dial and wrap between 240 and 1. A crossing asks the
// minute needle to turn that way and re-arms both rings: the direction of travel everywhere but at
// the zone of the step and the one before it, the other direction at one zone only, the first one
// met on turning back.
//
// Slot k of each array holds zone k, and slot 0 holds zone 1 again; every rule is stated per zone,
// whichever slot refers to it.
#pragma once

#include "platform/core/registry.hpp"

#include <vector>

namespace engine {
class Collider;
}

namespace vantrel {

class ScriptRotateNew : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptRotateNew>& t);

    static constexpr int kZones = 240;
    // The arming window at start: forward zones 1 to 20, backward zones 221 to 240.
    static constexpr int kWindow = 20;

    std::vector<engine::Ref<engine::GameObject>> plusCol;
    std::vector<engine::Ref<engine::GameObject>> deleteCol;

    void FindName();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace vantrel
