// A canvas of a scene whose camera is made at run time: when enabled it takes the camera of the
// object "Camera" and its own canvas renders with it.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/render/camera.hpp"

namespace vantrel {

class FindCamera : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FindCamera>& t);

    engine::Ref<engine::Camera> setWorldCamera;

    void OnEnable() override;
};

} // namespace vantrel
