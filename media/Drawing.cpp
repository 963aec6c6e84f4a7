/*
 * Draws a line by multiplying GUI::matrix so that the unit rectangle lands on the line, drawing
 * one texture, and restoring the matrix. The two textures are made on the first draw and shared by
 * all later ones.
 */
#include "media/Drawing.hpp"

#include "platform/gui/gui.hpp"

namespace vantrel {

using namespace engine;

void Drawing::MakeTextures()
{
    const Color white{1, 1, 1, 1};
    const Color clear{1, 1, 1, 0};
    lineTex = std::make_shared<Texture2D>(1, 1, white);
    lineTex->name = lineTex->path = "lineTex";
    aaLineTex = std::make_shared<Texture2D>(1, 3, white);
    aaLineTex->SetPixel(0, 0, clear);
    aaLineTex->SetPixel(0, 2, clear);
    aaLineTex->name = aaLineTex->path = "aaLineTex";
}

// Column 0 runs along the line, column 1 across it, and the origin shifts back half the thickness
// to centre the quad. From (10, 20) with d (4, 0), len 4 and w 2, the square's corners (0, 0) and
// (1, 1) land on (10, 19) and (14, 21).
Mat4 Drawing::LineMatrix(Vec2 pointA, Vec2 d, float len, float w)
{
    Mat4 m;
    m(0, 0) = d.x;
    m(1, 0) = d.y;
    m(0, 1) = -d.y * w / len;
    m(1, 1) = d.x * w / len;
    m(0, 3) = pointA.x + d.y * w / len * 0.5f;
    m(1, 3) = pointA.y - d.x * w / len * 0.5f;
    return m;
}

void Drawing::DrawLine(Vec2 pointA, Vec2 pointB, Color color, float width, bool antiAlias)
{
    if (!lineTex)
        MakeTextures();
    Vec2 d = pointB - pointA;
    float len = d.Magnitude();
    // LineMatrix divides by the length.
    if (len < 0.001f)
        return;
    const std::shared_ptr<Texture2D>& texture = antiAlias ? aaLineTex : lineTex;
    // Only the middle third of the texture is opaque, so a width of 2 needs a quad of 6.
    float w = antiAlias ? width * 3 : width;
    Mat4 saved = GUI::matrix;
    GUI::matrix = saved * LineMatrix(pointA, d, len, w);
    GUI::color = color;
    GUI::DrawTexture(lineRect, texture);
    GUI::matrix = saved;
}

} // namespace vantrel
