#include "platform/render/line_renderer.hpp"

#include "platform/core/text.hpp"

#include <algorithm>

namespace engine {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t)
{
    t.Base<Renderer>()
        .Field(VANTREL_MEMBER(LineRenderer, positions))
        .Field(VANTREL_MEMBER(LineRenderer, useWorldSpace))
        .Field(VANTREL_MEMBER(LineRenderer, startWidth))
        .Field(VANTREL_MEMBER(LineRenderer, endWidth))
        .Field(VANTREL_MEMBER(LineRenderer, startColor))
        .Field(VANTREL_MEMBER(LineRenderer, endColor))
        .Property(VANTREL_MEMBER(LineRenderer, positionCount))
        .Op(VANTREL_MEMBER(LineRenderer, SetPositionCount))
        .Op(VANTREL_MEMBER(LineRenderer, SetPosition))
        .Op(VANTREL_MEMBER(LineRenderer, SetWidth));
}

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position)
{
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer on '" + gameObject().Path() + "': point " + std::to_string(index) +
                        " is outside its " + std::to_string(positionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const
{
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetWidth(float start, float end)
{
    startWidth = start;
    endWidth = end;
}

std::vector<Vec3> LineRenderer::WorldPositions() const
{
    if (useWorldSpace)
        return positions;
    std::vector<Vec3> world;
    world.reserve(positions.size());
    for (const Vec3& p : positions)
        world.push_back(transform().TransformPoint(p));
    return world;
}

VANTREL_COMPONENT(LineRenderer)

} // namespace engine
