// Fonts and text shaping for the software renderer.
//
// A text is shaped with HarfBuzz, so that Thai comes out as a reader expects it: a vowel above or
// below a consonant and a tone mark stacked over it sit where the font's mark positioning puts
// them, not side by side. Glyphs are drawn from the same font file through FreeType (Cairo's
// FreeType font faces), so that the glyph numbers HarfBuzz hands out are the ones drawn.
//
// Texts name a font asset (a ".ttf" or ".otf" file of the project); without one, or with one that
// cannot be read, the engine's default font is used: a Thai-capable font from the system (TLWG's
// Garuda, Loma and their kin, found in a fixed list of the usual font folders).
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/result.hpp"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace engine {

// A font file of the project; the renderer opens it when a text first draws in it.
class Font : public Asset {
public:
    std::filesystem::path file;
};

// One glyph of a shaped line, in pixels: `x` from the start of the line, `y` upward from the base
// line (a mark above the base line has a positive `y` only when the font lifts it off its base).
struct ShapedGlyph {
    unsigned index = 0;   // the glyph in the font
    unsigned cluster = 0; // the byte offset in the text of the character it draws
    float x = 0;
    float y = 0;
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0; // the pen's advance over the whole line
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face of a font file, opened once and kept for the run.
    static Result<FontFace*> Open(const std::filesystem::path& file);
    // The default font; an error when the system has no font of the fixed list.
    static Result<FontFace*> Default();
    // The face for a text's font asset: the asset's file when it opens, else the default.
    static Result<FontFace*> For(const std::shared_ptr<Asset>& font);

    // One line of text (no line breaks inside) at a size of `pixels` per em.
    ShapedLine Shape(std::string_view utf8, float pixels) const;
    // The distance from the base line up to the top of the tallest glyphs, and down to the bottom
    // of the lowest (positive), at a size of `pixels` per em.
    float Ascent(float pixels) const;
    float Descent(float pixels) const;

    cairo_font_face_t* cairoFace() const { return cairo_; }
    const std::filesystem::path& file() const { return file_; }

private:
    FontFace() = default;

    std::filesystem::path file_;
    struct Handles;
    std::unique_ptr<Handles> handles_;
    cairo_font_face_t* cairo_ = nullptr;
    unsigned unitsPerEm_ = 1000;
    int ascender_ = 800;
    int descender_ = -200;
};

} // namespace engine
