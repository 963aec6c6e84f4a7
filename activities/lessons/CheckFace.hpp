// The die's face reader: a probe kept above the die that casts a ray straight down and reads the
// number of the first face collider it meets.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class CheckFace : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CheckFace>& t);

    engine::Ref<engine::Transform> target;
    float high = 0;

    void Update() override;

    // The number of the face on top, or -1 when the ray meets no face.
    int CheckRaycast();
};

} // namespace vantrel
