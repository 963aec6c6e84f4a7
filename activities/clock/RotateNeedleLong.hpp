// The dial's step ring of twelve forward and twelve backward zones, known by their tags ("plus1" to
// "plus12", "delete1" to "delete12"). Its object's trigger volume passes over them as it moves
// round the dial; crossing an armed zone asks the minute needle to turn that way and re-arms both
// rings: every zone of the direction of travel but the crossed one, and of the other direction
// only the crossed zone's pair, the first zone met on turning back.
//
// The ring never drops the turn requests it raises; the hold buttons' release does.
#pragma once

#include "platform/core/registry.hpp"

#include <vector>

namespace engine {
class Collider;
}

namespace vantrel {

class RotateNeedleLong : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateNeedleLong>& t);

    // Slot i holds the zone tagged "plus" / "delete" followed by i + 1.
    std::vector<engine::Ref<engine::GameObject>> plusCol;
    std::vector<engine::Ref<engine::GameObject>> deleteCol;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace vantrel
