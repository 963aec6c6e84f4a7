#include "app/HowToFinish.hpp"

namespace vantrel {

void HowToFinish::Describe(engine::TypeBuilder<HowToFinish>& t)
{
    t.Field("goBtn", &HowToFinish::goBtn)
        .Field("scrollSnap", &HowToFinish::scrollSnap)
        .Property("isOn", [](const HowToFinish& f) { return f.isOn; });
}

void HowToFinish::LateUpdate()
{
    isOn = scrollSnap->_pageCount == scrollSnap->_currentPage + 1;
    goBtn->gameObject().SetActive(isOn);
}

VANTREL_COMPONENT(HowToFinish)

} // namespace vantrel
