#include "platform/render/font.hpp"

#include "platform/core/scene_data.hpp"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <harfbuzz/hb.h>

#include <array>
#include <map>

namespace engine {

namespace fs = std::filesystem;

struct FontFace::Handles {
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
};

namespace {

FT_Library FreeType()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}

// Faces live for the run: a text draws in the same few fonts frame after frame.
std::map<fs::path, std::unique_ptr<FontFace>>& OpenFaces()
{
    static std::map<fs::path, std::unique_ptr<FontFace>> faces;
    return faces;
}

constexpr std::array kDefaultFonts{
    "/usr/share/fonts/truetype/tlwg/Garuda.ttf",
    "/usr/share/fonts/truetype/tlwg/Loma.ttf",
    "/usr/share/fonts/truetype/tlwg/Norasi.ttf",
    "/usr/share/fonts/truetype/tlwg/Kinnari.ttf",
    "/usr/share/fonts/opentype/tlwg/Garuda.otf",
    "/usr/share/fonts/opentype/tlwg/Loma.otf",
};

} // namespace

FontFace::~FontFace()
{
    if (cairo_)
        cairo_font_face_destroy(cairo_);
    if (handles_) {
        hb_font_destroy(handles_->font);
        hb_face_destroy(handles_->face);
        hb_blob_destroy(handles_->blob);
        // The FreeType face belongs to the Cairo face once handed over; its destroy callback frees it.
    }
}

Result<FontFace*> FontFace::Open(const fs::path& file)
{
    auto& faces = OpenFaces();
    if (auto it = faces.find(file); it != faces.end())
        return it->second.get();
    if (!FreeType())
        return MakeError("FreeType did not start");
    FT_Face ft = nullptr;
    if (FT_New_Face(FreeType(), file.c_str(), 0, &ft) != 0)
        return MakeError("cannot read the font '" + file.string() + "'");
    std::unique_ptr<FontFace> made(new FontFace());
    made->file_ = file;
    made->handles_ = std::make_unique<Handles>();
    made->handles_->ft = ft;
    made->cairo_ = cairo_ft_font_face_create_for_ft_face(ft, 0);
    static cairo_user_data_key_t key;
    cairo_font_face_set_user_data(made->cairo_, &key, ft, [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    made->handles_->blob = hb_blob_create_from_file(file.c_str());
    made->handles_->face = hb_face_create(made->handles_->blob, 0);
    made->handles_->font = hb_font_create(made->handles_->face);
    made->unitsPerEm_ = hb_face_get_upem(made->handles_->face);
    // Positions come out in font units; the renderer scales them to the size of each text.
    hb_font_set_scale(made->handles_->font, static_cast<int>(made->unitsPerEm_), static_cast<int>(made->unitsPerEm_));
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(made->handles_->font, &extents)) {
        made->ascender_ = extents.ascender;
        made->descender_ = extents.descender;
    }
    FontFace* raw = made.get();
    faces.emplace(file, std::move(made));
    return raw;
}

Result<FontFace*> FontFace::Default()
{
    static FontFace* found = nullptr;
    if (found)
        return found;
    std::error_code ec;
    for (const char* candidate : kDefaultFonts)
        if (fs::exists(candidate, ec))
            if (auto face = Open(candidate)) {
                found = *face;
                return found;
            }
    return MakeError("no Thai font found (install fonts-thai-tlwg)");
}

Result<FontFace*> FontFace::For(const std::shared_ptr<Asset>& font)
{
    if (auto* asset = dynamic_cast<const Font*>(font.get()))
        if (auto face = Open(asset->file))
            return face;
    return Default();
}

ShapedLine FontFace::Shape(std::string_view utf8, float pixels) const
{
    ShapedLine line;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(handles_->font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    float scale = pixels / static_cast<float>(unitsPerEm_);
    float pen = 0;
    line.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        line.glyphs.push_back({info[i].codepoint, info[i].cluster, (pen + pos[i].x_offset) * scale,
                               static_cast<float>(pos[i].y_offset) * scale});
        pen += static_cast<float>(pos[i].x_advance);
    }
    line.width = pen * scale;
    hb_buffer_destroy(buffer);
    return line;
}

float FontFace::Ascent(float pixels) const { return static_cast<float>(ascender_) * pixels / static_cast<float>(unitsPerEm_); }

float FontFace::Descent(float pixels) const
{
    return static_cast<float>(-descender_) * pixels / static_cast<float>(unitsPerEm_);
}

static const bool fontFactoriesRegistered = [] {
    for (const char* extension : {".ttf", ".otf"})
        RegisterAssetFactory(extension, [](const fs::path& file) -> Result<std::shared_ptr<Asset>> {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec))
                return MakeError("no font file '" + file.string() + "'");
            auto font = std::make_shared<Font>();
            font->file = file;
            return std::shared_ptr<Asset>(font);
        });
    return true;
}();

} // namespace engine
