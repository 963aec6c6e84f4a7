// The minute needle. While a turn request is held it turns by the speed slider's value in degrees
// every frame (not scaled by the frame time), and as it turns its trigger volume crosses the zone
// chain laid round the dial: twelve forward and twelve backward zones, of which only the next zone
// ahead and the paired opposite zone are armed. Each crossing asks the hour needle for one step.
//
// The requests are class flags shared by every instance: the hold buttons and the dial rings raise
// them, and only the buttons' release drops them. The AR screen's close raises `ResetNeedleLong`,
// which this needle does not drop at its start, so a reset raised before it first starts still
// snaps it back in its first frame.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <vector>

namespace engine {
class Collider;
}

namespace vantrel {

class RotateFollow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateFollow>& t);

    // The forward and backward turn requests. The backward one is the class's "delete" flag; C++
    // keeps that word, so the member carries a trailing underscore and registers under "delete".
    inline static bool plus = false;
    inline static bool delete_ = false;
    VANTREL_RESET_REQUEST(RotateFollow, ResetNeedleLong, 3);

    // Slot i holds the zone tagged "plus" / "delete" followed by i + 1.
    std::vector<engine::Ref<engine::GameObject>> plusCol;
    std::vector<engine::Ref<engine::GameObject>> deleteCol;
    float SpeedNeedleLong = 0;
    engine::Ref<engine::Slider> SliderSpeed;

    void plusTime();
    void DeleteTime();
    void resetNeedleLong();
    void resetTime();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace vantrel

namespace vantrel {
VANTREL_STATIC(RotateFollow, plus)
[[maybe_unused]] static const bool rotateFollowDeleteRegistered =
    ::engine::RegisterStaticAt<&RotateFollow::delete_>("RotateFollow.delete");
} // namespace vantrel
