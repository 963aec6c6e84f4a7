/*
 * Compares the pager's page count with its current page every frame and switches the button to
 * match.
 */
#include "app/HowToFinish.hpp"

namespace vantrel {

void HowToFinish::Describe(engine::TypeBuilder<HowToFinish>& t)
{
    t.Field(VANTREL_MEMBER(HowToFinish, goBtn))
        .Field(VANTREL_MEMBER(HowToFinish, scrollSnap))
        .Property("isOn", [](const HowToFinish& f) { return f.isOn; });
}

void HowToFinish::LateUpdate()
{
    // Pages count from 0: of 4 pages the last is 3, and 3 + 1 == 4. Without pages 0 == 1 is false,
    // so the button stays hidden.
    isOn = scrollSnap->_pageCount == scrollSnap->_currentPage + 1;
    goBtn->gameObject().SetActive(isOn);
}

VANTREL_COMPONENT(HowToFinish)

} // namespace vantrel
