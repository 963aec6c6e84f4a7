// Relays a tap on its object's collider (the content's interactive area) to the media manager.
#pragma once

#include "media/MultimediaManager.hpp"

namespace vantrel {

class ReferColliderSending : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ReferColliderSending>& t);

    engine::Ref<MultimediaManager> vdoManager;

    void OnMouseDown() override;
};

} // namespace vantrel
