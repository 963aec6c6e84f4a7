// A tap on the object shows a plane at the tapped point, turned toward the current camera; a tap
// whose ray meets another object first hides it there.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class ZoomPlane : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ZoomPlane>& t);

    engine::Ref<engine::GameObject> plane;

    void OnMouseUpAsButton() override;
    void ShowContent(engine::Vec3 pos, bool isOn);
};

} // namespace vantrel
