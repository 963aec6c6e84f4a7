/*
 * Draws the running engine's picture on the CPU, and only when its pixels are read. A read
 * compares frame numbers and, if the kept picture is out of date, paints a new Surface: cameras
 * first (triangles written straight into memory with a depth test, then lines through Cairo), and
 * for the screen also the canvases and the GUI list on top. Cairo and the rasteriser share one
 * pixel buffer, so direct writing has to sit between a flush and a mark-dirty. Cameras, canvases
 * and textures count y upwards while the surface's rows run from the top, so y is flipped wherever
 * one meets the other.
 */
#include "platform/render/software_renderer.hpp"

#include "platform/engine/engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/media/video.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/font.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// ---- Pixels ------------------------------------------------------------------------------------

unsigned char Channel(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A Cairo picture (ARGB32, premultiplied, rows from the top) with the depth buffer of the 3D pass.
class Surface {
public:
    // Starts opaque black, so what nothing covers reads as black, and with depths at infinity, so
    // the first triangle over a pixel passes the test.
    Surface(int width, int height)
        : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          depth_(static_cast<size_t>(width) * height, std::numeric_limits<float>::infinity())
    {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~Surface() { cairo_surface_destroy(surface_); }
    // The destructor gives up the one reference to the Cairo surface; a copy would give it up a
    // second time.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* cairo() const { return surface_; }
    float* depth() { return depth_.data(); }

    // Direct access for the 3D pass, between Cairo's drawing.
    uint32_t* BeginPixels()
    {
        // Cairo may still hold drawing that has not reached memory; without the flush the words
        // read here could be old.
        cairo_surface_flush(surface_);
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    }
    // A row's length in 32-bit words, not bytes. It may exceed the width, so pixel rows are
    // stepped by this.
    int stride() const { return cairo_image_surface_get_stride(surface_) / 4; }
    // Tells Cairo that the pixels changed without it, so that its next drawing starts from them.
    void EndPixels() { cairo_surface_mark_dirty(surface_); }

    // RGBA with rows from the bottom up, as textures keep them.
    std::vector<unsigned char> ToRgba()
    {
        cairo_surface_flush(surface_);
        const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_));
        int rowWords = stride();
        std::vector<unsigned char> out(static_cast<size_t>(width_) * height_ * 4);
        for (int y = 0; y < height_; ++y) {
            // Flips the rows: of a picture 4 high, output row 0 comes from surface row 3.
            const uint32_t* row = data + static_cast<size_t>(height_ - 1 - y) * rowWords;
            unsigned char* dst = &out[static_cast<size_t>(y) * width_ * 4];
            for (int x = 0; x < width_; ++x, dst += 4) {
                uint32_t p = row[x];
                unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                // Undoes the premultiplying: alpha 128 with a stored red of 64 gives 64 * 255 /
                // 128 = 127. Alpha 0 is left out because it would divide by zero, and 255 changes
                // nothing.
                if (a != 255 && a != 0) {
                    r = r * 255 / a;
                    g = g * 255 / a;
                    b = b * 255 / a;
                }
                dst[0] = static_cast<unsigned char>(r);
                dst[1] = static_cast<unsigned char>(g);
                dst[2] = static_cast<unsigned char>(b);
                dst[3] = static_cast<unsigned char>(a);
            }
        }
        return out;
    }

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    // One depth a pixel, rows from the top with no padding: stepped by `width_`, unlike the pixel
    // words, which step by `stride()`.
    std::vector<float> depth_;
};

// A texture as a Cairo picture, tinted by `tint` (each channel multiplied, as a graphic's colour
// tints its picture); none for an empty texture.
cairo_surface_t* TintedPicture(const Texture2D& texture, Color tint)
{
    const auto& rgba = texture.pixels();
    int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0)
        return nullptr;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(picture));
    int rowWords = cairo_image_surface_get_stride(picture) / 4;
    float tr = std::clamp(tint.r, 0.0f, 1.0f), tg = std::clamp(tint.g, 0.0f, 1.0f), tb = std::clamp(tint.b, 0.0f, 1.0f),
          ta = std::clamp(tint.a, 0.0f, 1.0f);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        uint32_t* row = data + static_cast<size_t>(y) * rowWords;
        for (int x = 0; x < w; ++x, src += 4) {
            // `a` is the tinted alpha in 0 to 255, and the colours are multiplied by it as Cairo
            // expects. A texel of red 200 and alpha 255 under a tint of red 0.5 and alpha 0.5 has
            // a = 127.5, stored as 128, and red 200 * 0.5 * 127.5 / 255 = 50.
            float a = src[3] * ta;
            auto premultiplied = [a](float c, float t) { return static_cast<uint32_t>(c * t * a / 255.0f + 0.5f); };
            row[x] = (static_cast<uint32_t>(a + 0.5f) << 24) | (premultiplied(src[0], tr) << 16) |
                     (premultiplied(src[1], tg) << 8) | premultiplied(src[2], tb);
        }
    }
    cairo_surface_mark_dirty(picture);
    return picture;
}

// Paints a texture stretched over the rectangle (in Cairo's user space).
void PaintTexture(cairo_t* cr, const Texture2D& texture, Color tint, double x, double y, double w, double h)
{
    if (w <= 0 || h <= 0)
        return;
    cairo_surface_t* picture = TintedPicture(texture, tint);
    if (!picture)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    // One texel becomes w / width units: a picture 64 wide in a rectangle 256 wide is scaled by 4.
    // The translation comes first, so the scale acts about the rectangle's corner.
    cairo_scale(cr, w / cairo_image_surface_get_width(picture), h / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(cr, picture, 0, 0);
    // Without padding the bilinear filter would mix the border texels with the transparent outside
    // and the stretched edges would fade. The clip above keeps the padding from spreading past the
    // rectangle.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

// Takes a straight alpha, which Cairo multiplies in itself, unlike the words TintedPicture packs.
// The context's source colour stays changed afterwards.
void FillRect(cairo_t* cr, Color c, double x, double y, double w, double h)
{
    cairo_set_source_rgba(cr, std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                          std::clamp(c.a, 0.0f, 1.0f));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Lines of a text, each shaped, placed in the rectangle as `alignment` says (0 upper left, 1 upper
// centre, 2 upper right, 3 to 5 the middle row, 6 to 8 the lower row).
void DrawText(cairo_t* cr, const std::string& text, const std::shared_ptr<Asset>& font, float size, int alignment,
              Color color, double x, double y, double w, double h)
{
    if (text.empty() || size <= 0 || color.a <= 0)
        return;
    auto face = FontFace::For(font);
    if (!face)
        return;
    FontFace& f = **face;
    std::vector<ShapedLine> lines;
    // Splits at each newline and keeps empty lines, which count in the height: "a\n" gives two
    // lines, the second empty.
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(f.Shape(std::string_view(text).substr(start, end == std::string::npos ? end : end - start), size));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    double ascent = f.Ascent(size), lineHeight = ascent + f.Descent(size);
    double total = lineHeight * static_cast<double>(lines.size());
    // Alignment 5 gives row 1 and column 2: the middle row, at the right. Values out of range are
    // clamped first.
    int row = std::clamp(alignment, 0, 8) / 3, column = std::clamp(alignment, 0, 8) % 3;
    // Nothing here clips or shrinks the text: three lines of 20 in a rectangle 40 high, in the
    // middle row, start at y - 10 and stick out 10 at both ends.
    double top = row == 0 ? y : row == 1 ? y + (h - total) / 2 : y + h - total;
    // The font library scales a face to at most 65535 pixels an em; past that Cairo puts the context
    // in an error state that drops every later draw of the frame (and loses the font it made). Such
    // a text, larger than any screen, draws nothing.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // The font size in device pixels, by the longer of the matrix's two axes: size 14 under a
    // scale of 3 by 5 gives 70.
    const double em = size * std::max(std::hypot(ctm.xx, ctm.yx), std::hypot(ctm.xy, ctm.yy));
    // Written as a negated comparison so that a NaN is turned away too.
    if (!(em < 65535))
        return;
    cairo_set_font_face(cr, f.cairoFace());
    cairo_set_font_size(cr, size);
    cairo_set_source_rgba(cr, std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                          std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f));
    std::vector<cairo_glyph_t> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ShapedLine& line = lines[i];
        double left = column == 0 ? x : column == 1 ? x + (w - line.width) / 2 : x + w - line.width;
        double baseline = top + ascent + lineHeight * static_cast<double>(i);
        glyphs.clear();
        // Glyph offsets count up from the baseline while Cairo's y runs down, hence the minus on
        // `g.y`.
        for (const ShapedGlyph& g : line.glyphs)
            glyphs.push_back({g.index, left + g.x, baseline - g.y});
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
}

// ---- The 3D pass -------------------------------------------------------------------------------

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Blends the four channels in a straight line, alpha included; `t` is not clamped.
Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A line renderer's points in world space with its widths and colours (the material's already in).
struct DrawnLine {
    // Two at least: the collector skips line renderers with fewer positions, and DrawLines takes
    // size() - 1 as its segment count, which would wrap round for an empty list.
    std::vector<Vec3> points;
    float startWidth, endWidth;
    Color startColor, endColor;
    int layer;
};

// Walks up to the root anew on each call. The parent's matrix stands on the left, so a point goes
// through the object's own transform first and the root's last.
Mat4 WorldMatrix(const Transform& t)
{
    Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const Transform* parent = t.parent();
    return parent ? WorldMatrix(*parent) * local : local;
}

// A corner before the division by w. The near-plane cut has to work on these values, as position
// and uv are linear along an edge only until the division.
struct ClipVertex {
    Vec4 clip;
    Vec2 uv;
};

// One mesh to draw. The pointers are borrowed, the mesh from PrimitiveMesh and the texture from a
// material or a video player, so the list must not outlive the draw that collected it.
struct DrawnMesh {
    const Mesh* mesh;
    Mat4 world;
    Color color;
    // Null draws in the flat colour.
    const Texture2D* texture;
};

// Colours of a triangle's pixels come from here: a flat colour, or a texel times the colour.
struct Shade {
    Color color;
    // RGBA bytes, rows from the bottom. Null means the flat colour; when set, both sizes are at
    // least 1, which the texel lookup relies on.
    const unsigned char* texels = nullptr;
    int texWidth = 0, texHeight = 0;
};

// The alpha is always full, so meshes cover what lies behind them whatever their colour's alpha,
// and no premultiplying is needed. (1, 0.5, 0) packs to 0xFFFF8000.
uint32_t Pack(float r, float g, float b)
{
    return 0xFF000000u | (static_cast<uint32_t>(Channel(r)) << 16) | (static_cast<uint32_t>(Channel(g)) << 8) |
           Channel(b);
}

// Writes into the surface's memory within one camera's box. It holds the pixels from construction
// to destruction, so Cairo must not draw on the surface meanwhile; DrawMeshes lets it go before
// DrawLines begins.
class Rasteriser {
public:
    Rasteriser(Surface& surface, int x0, int y0, int x1, int y1) : surface_(surface), x0_(x0), y0_(y0), x1_(x1), y1_(y1)
    {
        pixels_ = surface.BeginPixels();
        stride_ = surface.stride();
    }
    ~Rasteriser() { surface_.EndPixels(); }

    // Pixel rows here run from the top, as the surface keeps them.
    void ClearColor(Color c)
    {
        // The colour's alpha is dropped here, so a cleared box is opaque.
        uint32_t packed = Pack(c.r, c.g, c.b);
        for (int y = y0_; y < y1_; ++y)
            std::fill(pixels_ + static_cast<size_t>(y) * stride_ + x0_, pixels_ + static_cast<size_t>(y) * stride_ + x1_,
                      packed);
    }
    void ClearDepth()
    {
        // Only this camera's box is reset, so the depths of cameras elsewhere on the surface stay.
        float* depth = surface_.depth();
        for (int y = y0_; y < y1_; ++y)
            std::fill(depth + static_cast<size_t>(y) * surface_.width() + x0_,
                      depth + static_cast<size_t>(y) * surface_.width() + x1_, std::numeric_limits<float>::infinity());
    }

    // A triangle in clip space, cut at the near plane, drawn with the depth test.
    void Triangle(const ClipVertex (&v)[3], const Shade& shade, const Rect& viewport)
    {
        // Inside the near plane means z >= -w (clip z runs from -1 at the near plane).
        ClipVertex in[4];
        // One plane cuts a triangle into nothing, a triangle or a quad, so four places are enough.
        int count = 0;
        // Goes round the edges in order, keeping a start that is inside and adding the point where
        // the edge crosses the plane, so the corners stay in order round the outline.
        for (int i = 0; i < 3; ++i) {
            const ClipVertex& a = v[i];
            const ClipVertex& b = v[(i + 1) % 3];
            float da = a.clip.z + a.clip.w, db = b.clip.z + b.clip.w;
            if (da >= 0)
                in[count++] = a;
            if ((da >= 0) != (db >= 0) && count < 4) {
                // The signs differ here, so the divisor is not zero. Distances of 1 and -3 cross
                // at t = 1 / 4, a quarter of the way from `a` to `b`.
                float t = da / (da - db);
                in[count++] = {{a.clip.x + (b.clip.x - a.clip.x) * t, a.clip.y + (b.clip.y - a.clip.y) * t,
                                a.clip.z + (b.clip.z - a.clip.z) * t, a.clip.w + (b.clip.w - a.clip.w) * t},
                               {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
            }
        }
        // A fan from the first corner: four corners give 0, 1, 2 and 0, 2, 3. With fewer than
        // three the loop does not run.
        for (int i = 1; i + 1 < count; ++i)
            Draw(in[0], in[i], in[i + 1], shade, viewport);
    }

private:
    // A corner after the division. z is linear across the screen as it stands; u and v hold uv /
    // w, which is linear as well, and `invW` turns them back for each pixel.
    struct ScreenVertex {
        float x, y, z, invW, u, v;
    };

    ScreenVertex Project(const ClipVertex& c, const Rect& viewport) const
    {
        // Keeps the divisor above zero for a corner level with the camera.
        float w = c.clip.w > 1e-6f ? c.clip.w : 1e-6f;
        float nx = c.clip.x / w, ny = c.clip.y / w;
        // Maps -1 to 1 onto the viewport: nx = 0.5 in a viewport at x = 100 and 200 wide gives 100
        // + 0.75 * 200 = 250.
        float sx = viewport.x + (nx + 1) * 0.5f * viewport.width;
        float sy = viewport.y + (ny + 1) * 0.5f * viewport.height;
        return {sx, static_cast<float>(surface_.height()) - sy, c.clip.z / w, 1 / w, c.uv.x / w, c.uv.y / w};
    }

    void Draw(const ClipVertex& ca, const ClipVertex& cb, const ClipVertex& cc, const Shade& shade, const Rect& viewport)
    {
        ScreenVertex a = Project(ca, viewport), b = Project(cb, viewport), c = Project(cc, viewport);
        // Twice the signed area, its sign set by the winding. The weights below are divided by it,
        // so they are positive inside for either winding and triangles are drawn from both sides.
        // A sliver near zero would blow the weights up, so it is dropped.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f)
            return;
        // A corner at infinity or NaN (a flattened or overflowing projection) has no pixels to cover.
        for (const ScreenVertex* corner : {&a, &b, &c})
            if (!std::isfinite(corner->x) || !std::isfinite(corner->y))
                return;
        // The bounds are cut to the viewport before they become ints: a corner far off the screen
        // lies past what an int holds.
        auto bound = [](float v, int lo, int hi) {
            return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
        };
        // The lower bounds may reach x1 and the upper ones x0 - 1, so a triangle beside the box
        // gets an empty range. With a box of 0 to 100, one spanning 150 to 160 gives minX = 100
        // and maxX = 99; clamping both to 0 to 99 would test column 99 for nothing.
        int minX = bound(std::floor(std::min({a.x, b.x, c.x})), x0_, x1_);
        int maxX = bound(std::ceil(std::max({a.x, b.x, c.x})), x0_ - 1, x1_ - 1);
        int minY = bound(std::floor(std::min({a.y, b.y, c.y})), y0_, y1_);
        int maxY = bound(std::ceil(std::max({a.y, b.y, c.y})), y0_ - 1, y1_ - 1);
        float* depth = surface_.depth();
        const int depthStride = surface_.width();
        uint32_t flat = Pack(shade.color.r, shade.color.g, shade.color.b);
        for (int py = minY; py <= maxY; ++py) {
            // Pixels are tested at their centres, hence the half.
            float fy = static_cast<float>(py) + 0.5f;
            for (int px = minX; px <= maxX; ++px) {
                float fx = static_cast<float>(px) + 0.5f;
                // A corner's weight is the area of the triangle that the pixel forms with the
                // other two corners, as a share of the whole: 1 at the corner itself, 0 on the
                // opposite edge and negative beyond it.
                float w0 = ((b.x - fx) * (c.y - fy) - (b.y - fy) * (c.x - fx)) / area;
                float w1 = ((c.x - fx) * (a.y - fy) - (c.y - fy) * (a.x - fx)) / area;
                float w2 = 1 - w0 - w1;
                // A weight of zero counts as inside, so two triangles that share an edge leave no
                // gap along it; a pixel exactly on the edge is tested for both.
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& stored = depth[static_cast<size_t>(py) * depthStride + px];
                // There is no cut at the far plane, so depths past 1 are dropped here pixel by
                // pixel. At equal depth the triangle drawn earlier keeps the pixel.
                if (z > 1 || z >= stored)
                    continue;
                stored = z;
                uint32_t& out = pixels_[static_cast<size_t>(py) * stride_ + px];
                if (!shade.texels) {
                    out = flat;
                    continue;
                }
                // Undoes the division by w, without which textures would bend on slanted faces.
                // Halfway between u = 0 at w = 1 and u = 1 at w = 3, u / w is 1/6 and 1 / w is
                // 2/3, so u is 0.25 and not 0.5.
                float invW = w0 * a.invW + w1 * b.invW + w2 * c.invW;
                float u = (w0 * a.u + w1 * b.u + w2 * c.u) / invW, v = (w0 * a.v + w1 * b.v + w2 * c.v) / invW;
                // Keeps the fraction only, so the texture repeats: 2.25 and -0.75 both become
                // 0.25.
                u -= std::floor(u);
                v -= std::floor(v);
                // A tiny negative u can round to exactly 1 in the wrap above, which would index
                // one past the row; the minimum holds it on the last texel.
                int tx = std::min(shade.texWidth - 1, static_cast<int>(u * static_cast<float>(shade.texWidth)));
                int ty = std::min(shade.texHeight - 1, static_cast<int>(v * static_cast<float>(shade.texHeight)));
                // Takes the nearest texel, with no filtering. Texture rows start at the bottom, as
                // v does, so nothing is flipped.
                const unsigned char* t = shade.texels + (static_cast<size_t>(ty) * shade.texWidth + tx) * 4;
                out = Pack(shade.color.r * t[0] / 255.0f, shade.color.g * t[1] / 255.0f, shade.color.b * t[2] / 255.0f);
            }
        }
    }

    Surface& surface_;
    // The box in pixels, rows from the top; x1 and y1 lie just outside it.
    int x0_, y0_, x1_, y1_;
    uint32_t* pixels_;
    int stride_;
};

// The one fixed light: the usual default sun, turned 50 degrees down and 30 to the left.
Vec3 TowardsLight()
{
    // The light shines along its turned +z axis, so the minus points back towards it. Worked out
    // once, on first use.
    static const Vec3 towards = -(Quat::Euler({50, -30, 0}) * Vec3{0, 0, 1});
    return towards;
}

// Each segment of the lines the camera sees, as a Cairo stroke over what the camera drew (no depth
// test), cut at the near plane, its width the world width measured along the camera's up axis at
// the segment's middle, and its colour the mean of its two ends'.
void DrawLines(Surface& surface, const Camera& camera, const std::vector<DrawnLine>& lines, const Mat4& viewProjection,
               const Rect& viewport, int x0, int y0, int x1, int y1)
{
    if (lines.empty())
        return;
    cairo_t* cr = cairo_create(surface.cairo());
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Vec3 up = camera.transform().up();
    auto toClip = [&](Vec3 p) { return viewProjection * Vec4{p.x, p.y, p.z, 1}; };
    auto toScreen = [&](Vec4 c) {
        float nx = c.x / c.w, ny = c.y / c.w;
        return Vec2{viewport.x + (nx + 1) * 0.5f * viewport.width,
                    static_cast<float>(surface.height()) - (viewport.y + (ny + 1) * 0.5f * viewport.height)};
    };
    for (const DrawnLine& line : lines) {
        if (!camera.Sees(line.layer))
            continue;
        size_t segments = line.points.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            // Shares of the segment count, not of the length, so width and colour move in equal
            // steps however long the segments are. Segment 1 of 4 spans 0.25 to 0.5; a width going
            // from 1 to 3 is 1.75 at its middle.
            float t0 = static_cast<float>(i) / static_cast<float>(segments);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            Vec4 a = toClip(line.points[i]), b = toClip(line.points[i + 1]);
            // Inside the near plane means z >= -w.
            float da = a.z + a.w, db = b.z + b.w;
            if (da < 0 && db < 0)
                continue;
            auto cut = [](Vec4 p, Vec4 q, float dp, float dq) {
                float t = dp / (dp - dq);
                return Vec4{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t, p.w + (q.w - p.w) * t};
            };
            // At most one end is behind the plane by now. Only that end moves; the width and
            // colour still come from the middle of the whole segment.
            if (da < 0)
                a = cut(a, b, da, db);
            else if (db < 0)
                b = cut(b, a, db, da);
            // toScreen divides by w, so an end at or behind the camera's own plane cannot be
            // placed.
            if (a.w <= 1e-6f || b.w <= 1e-6f)
                continue;
            Vec3 middle = (line.points[i] + line.points[i + 1]) * 0.5f;
            float width = line.startWidth + (line.endWidth - line.startWidth) * (t0 + t1) * 0.5f;
            Vec4 m = toClip(middle), mu = toClip(middle + up * width);
            // The width in pixels is the distance on screen between the segment's middle and a
            // point one line width above it. It shrinks with distance but not below 1, and stays 1
            // when either point cannot be projected.
            double pixels = 1;
            if (m.w > 1e-6f && mu.w > 1e-6f) {
                Vec2 sm = toScreen(m), su = toScreen(mu);
                pixels = std::max(1.0f, (su - sm).Magnitude());
            }
            // Lines are blended by their alpha, unlike meshes.
            Color c = Mix(line.startColor, line.endColor, (t0 + t1) * 0.5f);
            Vec2 sa = toScreen(a), sb = toScreen(b);
            cairo_set_source_rgba(cr, std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                  std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f));
            cairo_set_line_width(cr, pixels);
            cairo_move_to(cr, sa.x, sa.y);
            cairo_line_to(cr, sb.x, sb.y);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
}

// The camera's clear, then its meshes with the depth test.
void DrawMeshes(Surface& surface, const Camera& camera, const std::vector<DrawnMesh>& meshes, const std::vector<int>& layers,
                const Mat4& viewProjection, const Rect& r, int x0, int y0, int x1, int y1)
{
    Rasteriser raster(surface, x0, y0, x1, y1);
    // A skybox is drawn as the plain background colour. Flags other than these two keep the
    // colours already on the surface, so a later camera can draw over an earlier one; all but
    // Nothing start with fresh depths, so its meshes are not hidden by those drawn before.
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor)
        raster.ClearColor(camera.backgroundColor);
    if (camera.clearFlags != CameraClearFlags::Nothing)
        raster.ClearDepth();
    Vec3 light = TowardsLight();
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (!camera.Sees(layers[i]))
            continue;
        const DrawnMesh& drawn = meshes[i];
        Mat4 mvp = viewProjection * drawn.world;
        Shade shade;
        if (drawn.texture) {
            // Reading a render texture's pixels may draw its cameras first, on a surface of their
            // own, so this can start a whole pass inside this one.
            const auto& texels = drawn.texture->pixels();
            if (drawn.texture->width() > 0 && drawn.texture->height() > 0) {
                shade.texels = texels.data();
                shade.texWidth = drawn.texture->width();
                shade.texHeight = drawn.texture->height();
            }
        }
        const auto& vertices = drawn.mesh->vertices;
        const auto& triangles = drawn.mesh->triangles;
        // The bound leaves out an unfinished triple at the end of the index list.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            ClipVertex clip[3];
            Vec3 world[3];
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& mv = vertices[triangles[t + k]];
                world[k] = drawn.world.MultiplyPoint3x4(mv.position);
                clip[k] = {mvp * Vec4{mv.position.x, mv.position.y, mv.position.z, 1}, mv.uv};
            }
            // One normal for the whole face, taken from the corners in world space, so it stays
            // right under uneven scaling and the shading is flat.
            Vec3 normal = Cross(world[1] - world[0], world[2] - world[0]);
            float length = normal.Magnitude();
            // The absolute value lights both sides of a face alike, whichever way its corners
            // wind. A triangle without area counts as fully lit instead of dividing by zero.
            float lambert = length > 0 ? std::fabs(Dot(normal / length, light)) : 1;
            // Brightness runs from 0.45 for a face edge-on to the light to 1 for one square to it;
            // at 60 degrees it is 0.45 + 0.55 * 0.5 = 0.725.
            float lit = 0.45f + 0.55f * lambert;
            shade.color = {drawn.color.r * lit, drawn.color.g * lit, drawn.color.b * lit, 1};
            raster.Triangle(clip, shade, r);
        }
    }
}

void DrawCamera(Surface& surface, Camera& camera, const std::vector<DrawnMesh>& meshes, const std::vector<int>& layers,
                const std::vector<DrawnLine>& lines)
{
    // This unrounded rectangle places the corners; the whole-pixel box made from it only limits
    // which pixels are written.
    Rect r = camera.pixelRect();
    int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, surface.width());
    // Rounds the far edge rather than the width, so neighbouring cameras meet without a gap or
    // overlap: 0 to 540.4 and 540.4 to 1080 both use 540.
    int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, surface.width());
    // Rows from the top.
    int y0 = std::clamp(surface.height() - static_cast<int>(std::lround(r.y + r.height)), 0, surface.height());
    int y1 = std::clamp(surface.height() - static_cast<int>(std::lround(r.y)), 0, surface.height());
    // A camera wholly off the surface, or thinner than a pixel after rounding, has nothing to
    // clear or draw.
    if (x0 >= x1 || y0 >= y1)
        return;
    Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    DrawMeshes(surface, camera, meshes, layers, viewProjection, r, x0, y0, x1, y1);
    DrawLines(surface, camera, lines, viewProjection, r, x0, y0, x1, y1);
}

// ---- What is shown -----------------------------------------------------------------------------

struct Scene3D {
    std::vector<DrawnMesh> meshes;
    // Runs parallel to `meshes`: layers[i] belongs to meshes[i], so the two must grow together.
    std::vector<int> layers;
    std::vector<DrawnLine> lines;
};

// Goes depth first. An inactive object takes everything under it out, while a disabled renderer
// hides only itself and the children are still visited.
void CollectMeshes(GameObject& object, Scene3D& out)
{
    if (!object.activeInHierarchy())
        return;
    for (auto* renderer : object.GetComponents<MeshRenderer>()) {
        if (!renderer->enabled())
            continue;
        auto* filter = object.GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh)
            continue;
        const auto& material = renderer->drawnMaterial();
        DrawnMesh drawn{mesh, WorldMatrix(object.transform()), material ? material->color : Color{1, 1, 1, 1},
                        material && material->mainTexture ? material->mainTexture.get() : nullptr};
        // A video player plays onto its object's renderer, in place of the material's texture.
        if (auto* video = object.GetComponent<VideoPlayer>(); video && video->enabled() && video->isPrepared())
            drawn.texture = video->texture().get();
        out.meshes.push_back(drawn);
        out.layers.push_back(object.layer);
    }
    // A line's material colour is multiplied into its two end colours here, so DrawLines needs no
    // material.
    for (auto* line : object.GetComponents<LineRenderer>()) {
        if (!line->enabled() || line->positionCount() < 2)
            continue;
        const auto& material = line->drawnMaterial();
        out.lines.push_back({line->WorldPositions(), line->startWidth, line->endWidth,
                             Times(material ? material->color : Color{1, 1, 1, 1}, line->startColor),
                             Times(material ? material->color : Color{1, 1, 1, 1}, line->endColor), object.layer});
    }
    for (const auto& child : object.children())
        CollectMeshes(*child, out);
}

// Gathers from the engine's root objects; without a running engine the scene is empty.
Scene3D CollectMeshes()
{
    Scene3D scene;
    if (Engine* engine = Engine::CurrentOrNull())
        for (GameObject* root : engine->Roots())
            CollectMeshes(*root, scene);
    return scene;
}

// A null target stands for the screen, as it matches the cameras that name no texture. The scene
// is gathered once and shared; cameras paint in the order allCameras() gives, later ones over
// earlier ones.
void DrawCameras(Surface& surface, const RenderTexture* target)
{
    Scene3D scene = CollectMeshes();
    for (Camera* camera : Camera::allCameras())
        if (camera->targetTexture.get() == target)
            DrawCamera(surface, *camera, scene.meshes, scene.layers, scene.lines);
}

// Multiplies the enabled groups on the object and on its ancestors: one of 0.5 inside another of
// 0.5 gives 0.25.
float GroupAlpha(const GameObject& object)
{
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent())
        for (auto* group : o->GetComponents<CanvasGroup>())
            if (group->enabled())
                alpha *= group->alpha;
    return alpha;
}

// Null for an empty pointer as well as for an asset of another kind. An image then falls back to a
// flat rectangle, and a GUI texture draws nothing.
const Texture2D* AsTexture(const std::shared_ptr<Asset>& asset) { return dynamic_cast<const Texture2D*>(asset.get()); }

// The rectangles (in screen pixels) that scroll views clip their contents to, by content object.
using ScrollClips = std::unordered_map<const GameObject*, Rect>;

// Every enabled scroll view under the canvas clips its content to its viewport, or to its own
// rectangle when it names none.
ScrollClips CollectScrollClips(GameObject& canvas, int width, int height)
{
    ScrollClips clips;
    for (ScrollRect* scroll : canvas.GetComponentsInChildren<ScrollRect>()) {
        Transform* content = scroll->content.Get();
        if (!scroll->enabled() || !content)
            continue;
        Transform* viewport = scroll->viewport.Get();
        GameObject& view = viewport ? viewport->gameObject() : scroll->gameObject();
        // Keyed by the content object, where DrawGraphics looks it up. When two scroll views name
        // the same content, the later one's rectangle replaces the earlier one's.
        clips[&content->gameObject()] = ScreenRectUnder(view, canvas.transform(), width, height);
    }
    return clips;
}

// Draws the object's own graphics and then its children, so children cover their parent and later
// siblings cover earlier ones. `top` is the canvas's transform, which placements are worked out
// under.
void DrawGraphics(cairo_t* cr, GameObject& object, const Transform& top, int width, int height, bool isRoot,
                  const ScrollClips& clips)
{
    if (!object.activeInHierarchy())
        return;
    // A disabled canvas inside another hides its whole branch. The root needs no test, as
    // CollectCanvases lets only enabled ones through.
    if (!isRoot)
        if (auto* canvas = object.GetComponent<Canvas>(); canvas && !canvas->enabled())
            return;
    // A scroll view's content and everything under it are drawn inside its viewport only; clips of
    // scroll views inside one another meet.
    const auto clip = clips.find(&object);
    // This save is paired with the restore after the children, so the clip covers the whole
    // branch. A return added between the two would leave the clip on everything drawn later.
    if (clip != clips.end()) {
        const Rect& r = clip->second;
        cairo_save(cr);
        cairo_rectangle(cr, r.x, height - (r.y + r.height), r.width, r.height);
        cairo_clip(cr);
    }
    for (auto* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->enabled())
            continue;
        UiPlacement placed = UiPlacementUnder(object, top, width, height);
        Rect r = placed.Bounds();
        // Cairo wants the upper edge measured from the top: a rectangle at y = 100 and 200 high on
        // a screen of 1920 starts at 1920 - 300 = 1620.
        double x = r.x, y = height - (r.y + r.height), w = r.width, h = r.height;
        Color color = graphic->color;
        color.a *= GroupAlpha(object);
        if (color.a <= 0)
            continue;
        // A turned widget is drawn upright about its centre, then turned there; the screen's y runs
        // down, so an anticlockwise turn is a negative angle.
        float turn = placed.TurnDegrees();
        cairo_save(cr);
        if (std::fabs(turn) > 0.01f) {
            // The bounds of a turned widget are larger than the widget, so its size is taken again
            // from the local rectangle and the lengths of its axes: 100 wide with an axis of
            // length 2 is 200 on the screen.
            Vec2 centre = placed.Map({placed.local.x + placed.local.width / 2, placed.local.y + placed.local.height / 2});
            w = placed.local.width * placed.axisX.Magnitude();
            h = placed.local.height * placed.axisY.Magnitude();
            cairo_translate(cr, centre.x, height - centre.y);
            cairo_rotate(cr, -turn * 3.14159265358979 / 180);
            x = -w / 2, y = -h / 2;
        }
        // A graphic that is none of the three kinds below draws nothing.
        if (auto* text = dynamic_cast<Text*>(graphic))
            DrawText(cr, text->text, text->font, static_cast<float>(text->fontSize), text->alignment, color, x, y, w, h);
        else if (auto* image = dynamic_cast<Image*>(graphic)) {
            if (const Texture2D* sprite = AsTexture(image->sprite))
                PaintTexture(cr, *sprite, color, x, y, w, h);
            else
                FillRect(cr, color, x, y, w, h);
        } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
            if (const Texture2D* texture = AsTexture(raw->texture))
                PaintTexture(cr, *texture, color, x, y, w, h);
            else
                FillRect(cr, color, x, y, w, h);
        }
        cairo_restore(cr);
    }
    for (const auto& child : object.children())
        DrawGraphics(cr, *child, top, width, height, false, clips);
    if (clip != clips.end())
        cairo_restore(cr);
}

// The outermost canvases: a canvas below another one draws as part of it.
void CollectCanvases(GameObject& object, std::vector<Canvas*>& out)
{
    if (!object.activeInHierarchy())
        return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (canvas->enabled() && canvas->renderMode != 2 && RootCanvas(object) == canvas)
            out.push_back(canvas);
        // Taken even when the canvas was left out, so canvases under a disabled one do not get in
        // on their own.
        return;
    }
    for (const auto& child : object.children())
        CollectCanvases(*child, out);
}

void DrawCanvases(Surface& surface)
{
    Engine* engine = Engine::CurrentOrNull();
    if (!engine)
        return;
    std::vector<Canvas*> canvases;
    for (GameObject* root : engine->Roots())
        CollectCanvases(*root, canvases);
    // A higher order is painted later, on top. The stable sort keeps canvases of equal order as
    // the hierarchy lists them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    cairo_t* cr = cairo_create(surface.cairo());
    for (Canvas* canvas : canvases)
        DrawGraphics(cr, canvas->gameObject(), canvas->transform(), surface.width(), surface.height(), true,
                     CollectScrollClips(canvas->gameObject(), surface.width(), surface.height()));
    cairo_destroy(cr);
}

// Replays the GUI's completed draws in their order. Their rectangles go to Cairo unflipped, so y
// runs down from the top here, unlike on canvases.
void DrawGuiList(Surface& surface)
{
    Engine* engine = Engine::CurrentOrNull();
    if (!engine)
        return;
    cairo_t* cr = cairo_create(surface.cairo());
    for (const GuiDraw& draw : engine->gui().completed()) {
        const Mat4& m = draw.matrix;
        cairo_matrix_t matrix;
        // Cairo takes the flat part of the matrix column by column: the x axis, the y axis, then
        // the shift. What involves z is left out.
        cairo_matrix_init(&matrix, m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3));
        // A matrix that flattens the plane (a scale of 0) draws nothing; handed to Cairo it would put
        // the context in an error state that drops every later draw of the list.
        if (cairo_matrix_t inverse = matrix; cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
            continue;
        // Replaces the previous draw's matrix instead of adding to it, so the loop needs no save
        // and restore.
        cairo_set_matrix(cr, &matrix);
        const Rect& r = draw.rect;
        float size = draw.fontSize > 0 ? static_cast<float>(draw.fontSize) : 14.0f;
        Color white{1, 1, 1, 1};
        switch (draw.kind) {
        case GuiDrawKind::Box:
            // The draw's colour tints the panel, alpha included: at alpha 0.5 the box is 0.7 * 0.5
            // = 0.35 opaque.
            FillRect(cr, Times({0.1f, 0.1f, 0.1f, 0.7f}, draw.color), r.x, r.y, r.width, r.height);
            DrawText(cr, draw.text, draw.font, size, 1, Times(white, draw.color), r.x, r.y + 2, r.width, r.height);
            break;
        case GuiDrawKind::Button:
            FillRect(cr, Times({0.3f, 0.3f, 0.3f, 0.9f}, draw.color), r.x, r.y, r.width, r.height);
            DrawText(cr, draw.text, draw.font, size, 4, Times(white, draw.color), r.x, r.y, r.width, r.height);
            break;
        case GuiDrawKind::Label:
            DrawText(cr, draw.text, draw.font, size, 0, Times(white, draw.color), r.x, r.y, r.width, r.height);
            break;
        case GuiDrawKind::Texture:
            if (const Texture2D* texture = AsTexture(draw.texture))
                PaintTexture(cr, *texture, draw.color, r.x, r.y, r.width, r.height);
            break;
        }
    }
    cairo_destroy(cr);
}

} // namespace

// ---- The renderer ------------------------------------------------------------------------------

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

// Null when no engine is running, which callers have to check.
SoftwareRenderer* SoftwareRenderer::Current()
{
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->renderer() : nullptr;
}

// Draws nothing itself: a new frame number is what makes the kept pictures out of date, so the
// next read redraws them.
void SoftwareRenderer::MarkDrawn(long long frame) { drawnFrame_ = frame; }

const Texture2D& SoftwareRenderer::ScreenPixels()
{
    // The caller gets a reference to the one kept picture, so a redraw in a later frame changes
    // what it still holds.
    if (screenFrame_ == drawnFrame_)
        return screen_;
    ScreenSize size = Screen::size();
    Surface surface(size.width, size.height);
    // The order is the stacking: canvases cover what the cameras drew, and the GUI list covers
    // both.
    DrawCameras(surface, nullptr);
    DrawCanvases(surface);
    DrawGuiList(surface);
    screen_.SetPixels(size.width, size.height, surface.ToRgba());
    screenFrame_ = drawnFrame_;
    // Counts real redraws only; a read answered from the kept picture returns before this.
    ++rasterisations_;
    return screen_;
}

void SoftwareRenderer::DrawTarget(RenderTexture& target)
{
    SoftwareRenderer* renderer = Current();
    // With no engine the texture keeps the pixels it has. After frame 7 is drawn into it
    // `drawnFrame` is 8, so further reads in that frame stop here.
    if (!renderer || target.drawnFrame == renderer->drawnFrame_ + 1)
        return;
    Surface surface(target.targetWidth(), target.targetHeight());
    // Only the cameras that name this texture are drawn; canvases and the GUI list go to the
    // screen alone.
    DrawCameras(surface, &target);
    target.SetPixels(target.targetWidth(), target.targetHeight(), surface.ToRgba());
    // Kept one above the frame, so that a texture drawn before the first frame (frame 0) is marked.
    target.drawnFrame = renderer->drawnFrame_ + 1;
}

// ---- Reading the screen into a texture ------------------------------------------------------------

void Texture2D::ReadPixels(Rect source, int destX, int destY)
{
    SoftwareRenderer* renderer = SoftwareRenderer::Current();
    if (!renderer)
        return;
    // Draws the screen now if this frame has not been read yet; otherwise it costs nothing more
    // than the copy.
    const Texture2D& screen = renderer->ScreenPixels();
    const auto& from = screen.pixels();
    int sx0 = static_cast<int>(std::lround(source.x)), sy0 = static_cast<int>(std::lround(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    Refresh();
    // Source and destination are checked for each pixel, and what falls outside either leaves this
    // texture as it was. A source at x = -10 and 100 wide, copied to destX = 0, skips columns 0 to
    // 9 and can fill only 10 to 99.
    for (int row = 0; row < h; ++row) {
        int sy = sy0 + row, dy = destY + row;
        if (sy < 0 || sy >= screen.height() || dy < 0 || dy >= height_)
            continue;
        for (int col = 0; col < w; ++col) {
            int sx = sx0 + col, dx = destX + col;
            if (sx < 0 || sx >= screen.width() || dx < 0 || dx >= width_)
                continue;
            // Both pictures keep their rows from the bottom, so nothing is flipped; the four bytes
            // carry the alpha along.
            std::memcpy(&pixels_[(static_cast<size_t>(dy) * width_ + dx) * 4],
                        &from[(static_cast<size_t>(sy) * screen.width() + sx) * 4], 4);
        }
    }
}

} // namespace engine
