// One solid of the prism quiz: whether it is a prism, and its faces.
#pragma once

#include "activities/lessons/Lesson4Surface.hpp"
#include "platform/core/registry.hpp"

#include <vector>

namespace vantrel {

class Lesson4Item : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson4Item>& t);

    std::vector<engine::Ref<Lesson4Surface>> surfaces;
    bool isActive = false;
    bool isCorrect = false;
    bool isPrism = false;

    void Awake() override;

    void ResetItem();
    void SetActiveSurface(bool flag);
    bool CheckAnswer(bool _isPrism);

private:
    // The faces are gathered once, when the solid is created, or at its first use by a controller
    // prepared before it.
    void Gather();
    bool gathered_ = false;
};

} // namespace vantrel
