#include "activities/clock/ButtonControllerNeedleLong.hpp"

#include "activities/clock/RotateFollow.hpp"
#include "platform/bundle/policy.hpp"

namespace vantrel {

void ButtonControllerNeedleLong::BtnUp() { RotateFollow::delete_ = true; }

void ButtonControllerNeedleLong::BtnDown() { RotateFollow::plus = true; }

// The only place the turn requests drop: a zone crossing raises them too and never lowers them.
void ButtonControllerNeedleLong::NoDrag()
{
    RotateFollow::delete_ = false;
    RotateFollow::plus = false;
}

void ButtonControllerNeedleLong::Describe(engine::TypeBuilder<ButtonControllerNeedleLong>& t)
{
    t.Op(VANTREL_MEMBER(ButtonControllerNeedleLong, BtnUp))
        .Op(VANTREL_MEMBER(ButtonControllerNeedleLong, BtnDown))
        .Op(VANTREL_MEMBER(ButtonControllerNeedleLong, NoDrag));
}

VANTREL_CONTENT_COMPONENT(ButtonControllerNeedleLong)

} // namespace vantrel
