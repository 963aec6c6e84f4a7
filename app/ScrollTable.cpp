#include "app/ScrollTable.hpp"

namespace vantrel {

void ScrollTable::Describe(engine::TypeBuilder<ScrollTable>& t)
{
    t.Field("scrollRectTon", &ScrollTable::scrollRectTon)
        .Field("scrollRectBi", &ScrollTable::scrollRectBi)
        .Op("scrollRectTonCallBack", &ScrollTable::scrollRectTonCallBack)
        .Op("scrollRectBiCallBack", &ScrollTable::scrollRectBiCallBack);
}

void ScrollTable::scrollRectTonCallBack(engine::Vec2 value) { scrollRectBi->SetVerticalNormalizedPosition(value.y); }

void ScrollTable::scrollRectBiCallBack(engine::Vec2 value) { scrollRectTon->SetVerticalNormalizedPosition(value.y); }

VANTREL_COMPONENT(ScrollTable)

} // namespace vantrel
