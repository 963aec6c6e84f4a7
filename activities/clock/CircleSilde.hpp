// The dial handle: while the pointer drags its collider it turns `handle` to face the pointer, and
// it shows its sound object while the read-out it watches stands at 90 degrees. Its reset turns its
// own object back and asks both clock needles to reset; it runs when the AR screen's close raises
// the reset request or when the S key goes down.
//
// The drag subtracts the handle's world position from the pointer's screen position, which agree
// only on screen-space content; the dial lies on such a canvas.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class CalculateAngle;

class CircleSilde : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CircleSilde>& t);

    VANTREL_RESET_REQUEST(CircleSilde, CheckCircleRotate_1, 1);

    engine::Ref<engine::Transform> handle;
    engine::Ref<CalculateAngle> ScriptCheckDegree;
    engine::Ref<engine::GameObject> BoxSound;

    void resetCircle();

    void Start() override;
    void Update() override;
    void OnMouseDrag() override;
};

} // namespace vantrel
