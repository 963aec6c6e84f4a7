// Shows a marker's view count as soon as its object is created, without adding a view.
#pragma once

#include "platform/core/registry.hpp"
#include "services/GetServiceCount.hpp"

namespace vantrel {

class GetViewInDoScene : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GetViewInDoScene>& t);

    engine::Ref<GetServiceCount> service;

    void Awake() override;
};

} // namespace vantrel
