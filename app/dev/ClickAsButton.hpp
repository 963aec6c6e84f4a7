// A developer probe of collider clicks: a click released over its object's collider logs the
// parent's and the object's names.
#pragma once

#include "platform/core/registry.hpp"

namespace vantrel {

class ClickAsButton : public engine::Component {
public:
    void OnMouseUpAsButton() override;
};

} // namespace vantrel
