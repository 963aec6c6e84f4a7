// Line renderers: a strip of straight segments through a list of points, drawn by each camera that
// sees the object's layer, after that camera's meshes and over them (lines take no part in the
// depth test). Points are world positions when `useWorldSpace` is set, else positions in the
// object's own space. The width runs from `startWidth` at the first point to `endWidth` at the last,
// in world units at the point's distance from the camera; the colour is the material's colour times
// the colour running from `startColor` to `endColor`.
#pragma once

#include "platform/render/renderer.hpp"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<LineRenderer>& t);

    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Keeps the first points; new ones are at the origin.
    void SetPositionCount(int count);
    // A point outside the list is an error (logged) and changes nothing.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetWidth(float start, float end);
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;
};

} // namespace engine
