// Two tables side by side that scroll together: each scroll view's value-changed event is bound to
// the callback that gives the other one the same vertical position.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/ui/scroll_rect.hpp"

namespace vantrel {

class ScrollTable : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScrollTable>& t);

    engine::Ref<engine::ScrollRect> scrollRectTon;
    engine::Ref<engine::ScrollRect> scrollRectBi;

    // `value` is the scroll position (0 bottom, 1 top); an unchanged position raises nothing, so
    // the two callbacks end after one round.
    void scrollRectTonCallBack(engine::Vec2 value);
    void scrollRectBiCallBack(engine::Vec2 value);
};

} // namespace vantrel
