/*
 * Copies only the vertical position between the two tables, so their horizontal scrolling stays
 * independent.
 */
#include "app/ScrollTable.hpp"

namespace vantrel {

void ScrollTable::Describe(engine::TypeBuilder<ScrollTable>& t)
{
    t.Field(VANTREL_MEMBER(ScrollTable, scrollRectTon))
        .Field(VANTREL_MEMBER(ScrollTable, scrollRectBi))
        .Op(VANTREL_MEMBER(ScrollTable, scrollRectTonCallBack))
        .Op(VANTREL_MEMBER(ScrollTable, scrollRectBiCallBack));
}

// For a value of (0.3, 0.8) the other table goes to 0.8 vertically, and the 0.3 is ignored.
void ScrollTable::scrollRectTonCallBack(engine::Vec2 value) { scrollRectBi->SetVerticalNormalizedPosition(value.y); }

void ScrollTable::scrollRectBiCallBack(engine::Vec2 value) { scrollRectTon->SetVerticalNormalizedPosition(value.y); }

VANTREL_COMPONENT(ScrollTable)

} // namespace vantrel
