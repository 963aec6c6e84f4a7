#include "app/SimpleRopeLineRenderPositioning.hpp"

namespace vantrel {

void SimpleRopeLineRenderPositioning::Describe(engine::TypeBuilder<SimpleRopeLineRenderPositioning>& t)
{
    t.Field(VANTREL_MEMBER(SimpleRopeLineRenderPositioning, LineRenderer))
        .Field(VANTREL_MEMBER(SimpleRopeLineRenderPositioning, LineRenderStartTarget));
}

void SimpleRopeLineRenderPositioning::Update()
{
    // NOTE: a line set up with fewer than two points gets them here, rather than failing every frame.
    if (LineRenderer->positionCount() < 2)
        LineRenderer->SetPositionCount(2);
    LineRenderer->SetPosition(0, transform().position());
    LineRenderer->SetPosition(1, LineRenderStartTarget->position());
}

VANTREL_COMPONENT(SimpleRopeLineRenderPositioning)

} // namespace vantrel
