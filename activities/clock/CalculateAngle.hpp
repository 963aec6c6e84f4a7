// The angle read-out: the angle between a fixed arm and a moving arm that meet at a vertex, shown
// as a whole number of degrees, with a right-angle mark at exactly "90°" (one of two boxes, a
// swapped picture and a sound object). The read-out shows the angle of the frame before, so the
// text, the boxes, the picture and the sound follow the arms one frame late.
//
// With both arms below the vertex the angle is folded: the read-out is 180 minus the angle
// between them.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <vector>

namespace vantrel {

class CalculateAngle : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CalculateAngle>& t);

    // The angle the read-out shows: the latest frame's `angle` as it was a frame before.
    inline static float myInt = 0;

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> StartPoint;
    engine::Ref<engine::Transform> Mid;
    engine::Ref<engine::Text> angleText;
    float angle = 0;
    engine::Vec2 direction;
    engine::Vec2 direction2;
    float sign = 1;
    float offset = 0;
    engine::Ref<engine::GameObject> Box90;
    engine::Ref<engine::GameObject> Box902;
    // Slot 0 the picture shown normally, slot 1 the one shown at a right angle.
    std::vector<std::shared_ptr<engine::Asset>> imgText;
    engine::Ref<engine::Image> TextIMG;
    engine::Ref<engine::GameObject> Sound90;

    void Start() override;
    void Update() override;
};

VANTREL_STATIC(CalculateAngle, myInt)

} // namespace vantrel
