/*
 * Switches between the plain model and the labelled one, resetting the animation and media each
 * time.
 */
#include "media/InteractiveWithLabel.hpp"

namespace vantrel {

void InteractiveWithLabel::Describe(engine::TypeBuilder<InteractiveWithLabel>& t)
{
    DescribeFamily(t);
    t.Field(VANTREL_MEMBER(InteractiveWithLabel, mainModel)).Field(VANTREL_MEMBER(InteractiveWithLabel, labelModel));
}

void InteractiveWithLabel::ResetToStandby()
{
    mainModel->SetActive(true);
    labelModel->SetActive(false);
    Reset(false);
}

void InteractiveWithLabel::EndAnimation()
{
    // `Reset` runs while `mainModel` is still active; `ResetToStandby` keeps to this too by
    // showing the model first.
    Reset(false);
    mainModel->SetActive(false);
    labelModel->SetActive(true);
}

VANTREL_COMPONENT(InteractiveWithLabel)

} // namespace vantrel
