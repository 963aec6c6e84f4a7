// A two-point line from this object to a target, kept up to date every frame in world space.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/render/line_renderer.hpp"

namespace vantrel {

class SimpleRopeLineRenderPositioning : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SimpleRopeLineRenderPositioning>& t);

    engine::Ref<engine::LineRenderer> LineRenderer;
    engine::Ref<engine::Transform> LineRenderStartTarget;

    void Update() override;
};

} // namespace vantrel
