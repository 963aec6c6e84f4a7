// One-finger turning of its own object about the world's vertical axis, allowed for the first 70
// seconds of a content; then the content's scale and the model's turn are reset and turning stops
// until `newgame`. The permission is shared by every instance.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/core/statics.hpp"

namespace vantrel {

class RotateModelAndroid : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateModelAndroid>& t);

    inline static bool Drag = false;

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> ModelRotate;
    engine::Touch touch;
    engine::Quat rotationX = engine::Quat::Identity();

    void Start() override;
    void Update() override;

    void resetmodel();
    void newgame() { Drag = true; }
};
VANTREL_STATIC(RotateModelAndroid, Drag)

} // namespace vantrel
