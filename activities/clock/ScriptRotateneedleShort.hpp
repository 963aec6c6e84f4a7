// The hour needle. It moves in fixed steps of 2.5 degrees: one forward or backward step in a frame
// in which the minute needle's zone crossings raised the matching request, however many crossings
// raised it since the last frame. Its trigger volume also tells the angle read-out which of the
// two right-angle boxes to show, by touching a volume tagged "Player".
//
// The steps turn `needleShort`; the start and the reset set the rotation of this component's own
// object, so when the two differ a reset does not undo the steps. The AR screen's close raises the
// reset request; a request raised before the first start is dropped by the start.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

namespace engine {
class Collider;
}

namespace vantrel {

class ScriptRotateneedleShort : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptRotateneedleShort>& t);

    // One forward / backward hour step requested. The backward one registers under "delete".
    inline static bool plus = false;
    inline static bool delete_ = false;
    // Raised while this needle's volume touches a volume tagged "Player".
    inline static bool BoxleftRight = false;
    VANTREL_RESET_REQUEST(ScriptRotateneedleShort, CheckNeedleShot_1, 2);

    // One hour step in degrees (12 crossings of the minute needle make one hour mark, 30 degrees).
    static constexpr float kHourStep = 2.5f;

    engine::Ref<engine::GameObject> needleShort;

    void plusTime();
    void DeleteTime();
    void resetNeedle();

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

VANTREL_STATIC(ScriptRotateneedleShort, plus)
VANTREL_STATIC(ScriptRotateneedleShort, BoxleftRight)
[[maybe_unused]] static const bool scriptRotateneedleShortDeleteRegistered =
    ::engine::RegisterStaticAt<&ScriptRotateneedleShort::delete_>("ScriptRotateneedleShort.delete");

} // namespace vantrel
