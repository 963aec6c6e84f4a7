// Straight lines in the immediate-mode GUI: a textured quad stretched along the line. The labels'
// leader lines are drawn this way, so a line costs one texture draw and creates nothing per call.
#pragma once

#include "platform/core/math.hpp"
#include "platform/render/texture.hpp"
#include "platform/core/statics.hpp"

#include <memory>

namespace vantrel {

class Drawing {
public:
    // One opaque white pixel, for plain lines.
    static inline std::shared_ptr<engine::Texture2D> lineTex;
    // Three pixels from the bottom: clear white, opaque white, clear white; stretched across a line
    // three times its width it gives soft edges.
    static inline std::shared_ptr<engine::Texture2D> aaLineTex;
    static inline engine::Rect lineRect{0, 0, 1, 1};

    // Draws the line from `pointA` to `pointB` in GUI pixels and leaves GUI::color at `color`.
    static void DrawLine(engine::Vec2 pointA, engine::Vec2 pointB, engine::Color color, float width, bool antiAlias);

    // The matrix that maps the unit square onto the line's quad of thickness `w`.
    static engine::Mat4 LineMatrix(engine::Vec2 pointA, engine::Vec2 d, float len, float w);

private:
    static void MakeTextures();
};
VANTREL_STATIC(Drawing, lineTex)
VANTREL_STATIC(Drawing, aaLineTex)
VANTREL_STATIC(Drawing, lineRect)

} // namespace vantrel
