// The software renderer: small scenes drawn to pixels, the screen read into textures, PNG files,
// render textures, and the rule that only a frame someone reads is rasterised.

#include "platform/render/software_renderer.hpp"

#include "platform/engine/engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/font.hpp"
#include "platform/render/layers.hpp"
#include "platform/core/text.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

#include "platform/ui/scroll_rect.hpp"

#include <functional>

using namespace engine;

namespace {

// A small portrait screen keeps the sanitizer build quick; a screen-space canvas's root pivot sits
// at its centre, (100, 150).
constexpr int kWidth = 200;
constexpr int kHeight = 300;

EngineOptions SmallScreen()
{
    EngineOptions options;
    options.settings["screen"] = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    return options;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

Rgb PixelAt(const Texture2D& picture, int x, int y)
{
    Color c = picture.GetPixel(x, y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

Rgb ScreenPixel(Engine& engine, int x, int y) { return PixelAt(engine.renderer().ScreenPixels(), x, y); }

GameObject* MakeCanvas(Engine& engine, const std::string& name, int sortingOrder = 0)
{
    GameObject* object = engine.CreateGameObject(name);
    object->transform().isRect = true;
    object->transform().sizeDelta = {kWidth, kHeight};
    object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return object;
}

// A rectangle by its bottom-left corner and size in screen pixels, on a canvas covering the screen.
template <typename G = Image>
G* MakeGraphic(Engine& engine, GameObject* parent, Rect screen, Color color, const std::string& name = "Graphic")
{
    GameObject* object = engine.CreateGameObject(name, &parent->transform());
    Transform& t = object->transform();
    t.isRect = true;
    t.sizeDelta = {screen.width, screen.height};
    t.SetLocalPosition({screen.x + screen.width / 2 - kWidth / 2.0f, screen.y + screen.height / 2 - kHeight / 2.0f, 0});
    auto* graphic = object->AddComponent<G>();
    graphic->color = color;
    return graphic;
}

// A white 2 x 2 sprite whose bottom-left pixel is red and top-right pixel blue, which shows which
// way up and which way round it is drawn.
std::shared_ptr<Texture2D> MarkedSprite()
{
    auto sprite = std::make_shared<Texture2D>(2, 2, Color{1, 1, 1, 1});
    sprite->SetPixel(0, 0, {1, 0, 0, 1}); // bottom-left
    sprite->SetPixel(1, 1, {0, 0, 1, 1}); // top-right
    return sprite;
}

Camera* MakeCamera(Engine& engine, Color background, float depth = 0)
{
    GameObject* object = engine.CreateGameObject("Camera");
    object->transform().SetPosition({0, 0, -5});
    auto* camera = object->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->depth = depth;
    return camera;
}

GameObject* MakeCube(Engine& engine, Vec3 position, Color color, int layer = 0)
{
    GameObject* object = engine.CreateGameObject("Cube");
    object->layer = layer;
    object->transform().SetPosition(position);
    object->AddComponent<MeshFilter>()->primitive.name = "Cube";
    auto material = std::make_shared<Material>();
    material->color = color;
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return object;
}

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

// The share of the channels of a lit colour: a red cube shows red, more or less bright.
bool IsShadeOfRed(Rgb c) { return c.r > 80 && c.g == 0 && c.b == 0; }
bool IsShadeOfGreen(Rgb c) { return c.g > 80 && c.r == 0 && c.b == 0; }

} // namespace

// ---- Canvases ------------------------------------------------------------------------------------

TEST(SoftwareRenderer, draws_canvas_graphics_at_their_rects_with_group_alpha_and_skips_what_is_not_shown)
{
    struct Case {
        const char* name;
        std::function<void(Engine&)> build;
        int x, y;
        Rgb expected;
    };
    const Case cases[] = {
        {"a coloured image fills its rect",
         [](Engine& e) { MakeGraphic(e, MakeCanvas(e, "C"), {20, 30, 40, 50}, {1, 0, 0, 1}); }, 21, 31, kRed},
        {"nothing is drawn beside the rect",
         [](Engine& e) { MakeGraphic(e, MakeCanvas(e, "C"), {20, 30, 40, 50}, {1, 0, 0, 1}); }, 61, 81, kBlack},
        {"the top row of the rect is the top of the image",
         [](Engine& e) { MakeGraphic(e, MakeCanvas(e, "C"), {20, 30, 40, 50}, {1, 0, 0, 1}); }, 59, 79, kRed},
        {"a canvas group's alpha fades the image",
         [](Engine& e) {
             GameObject* canvas = MakeCanvas(e, "C");
             canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
             MakeGraphic(e, canvas, {0, 0, 100, 100}, {1, 1, 1, 1});
         },
         50, 50, Rgb{128, 128, 128}},
        {"nested groups multiply and the graphic's own alpha counts too",
         [](Engine& e) {
             GameObject* canvas = MakeCanvas(e, "C");
             canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
             auto* image = MakeGraphic(e, canvas, {0, 0, 100, 100}, {1, 1, 1, 0.5f});
             image->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
         },
         50, 50, Rgb{32, 32, 32}},
        {"a hidden object is not drawn",
         [](Engine& e) { MakeGraphic(e, MakeCanvas(e, "C"), {0, 0, 100, 100}, {1, 0, 0, 1})->gameObject().SetActive(false); },
         50, 50, kBlack},
        {"a disabled graphic is not drawn",
         [](Engine& e) { MakeGraphic(e, MakeCanvas(e, "C"), {0, 0, 100, 100}, {1, 0, 0, 1})->SetEnabled(false); }, 50, 50,
         kBlack},
        {"a disabled canvas draws nothing below it",
         [](Engine& e) {
             GameObject* canvas = MakeCanvas(e, "C");
             MakeGraphic(e, canvas, {0, 0, 100, 100}, {1, 0, 0, 1});
             canvas->GetComponent<Canvas>()->SetEnabled(false);
         },
         50, 50, kBlack},
        {"a higher sorting order draws over a lower one created after it",
         [](Engine& e) {
             MakeGraphic(e, MakeCanvas(e, "Top", 3), {0, 0, 100, 100}, {0, 0, 1, 1});
             MakeGraphic(e, MakeCanvas(e, "Bottom", 1), {0, 0, 100, 100}, {1, 0, 0, 1});
         },
         50, 50, kBlue},
        {"within a canvas, later siblings draw over earlier ones",
         [](Engine& e) {
             GameObject* canvas = MakeCanvas(e, "C");
             MakeGraphic(e, canvas, {0, 0, 100, 100}, {1, 0, 0, 1});
             MakeGraphic(e, canvas, {0, 0, 100, 100}, {0, 0, 1, 1});
         },
         50, 50, kBlue},
        {"a raw image without a texture is a plain rectangle in its colour",
         [](Engine& e) { MakeGraphic<RawImage>(e, MakeCanvas(e, "C"), {0, 0, 100, 100}, {0, 0, 1, 1}); }, 50, 50, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(SmallScreen());
        c.build(engine);
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_EQ(ScreenPixel(engine, c.x, c.y), c.expected);
    }
}

TEST(SoftwareRenderer, a_scroll_view_draws_its_content_inside_its_viewport_only)
{
    // A scroll view of 100 x 100 pixels in the middle of the screen whose content, a red image,
    // covers the whole screen; a blue bar beside the viewport belongs to the scroll view too.
    struct Case {
        const char* name;
        bool viewport;
        bool enabled;
        Rgb outside;
    };
    const Case cases[] = {
        {"the content is clipped to the viewport", true, true, kBlack},
        {"without a viewport the scroll view's own rectangle clips", false, true, kBlack},
        {"a disabled scroll view clips nothing", true, false, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(SmallScreen());
        GameObject* canvas = MakeCanvas(engine, "C");
        const Rect middle{50, 100, 100, 100};
        auto* view = MakeGraphic(engine, canvas, middle, {0, 0, 0, 0}, "Scroll View");
        auto* scroll = view->gameObject().AddComponent<ScrollRect>();
        GameObject* parent = &view->gameObject();
        if (c.viewport) {
            parent = &MakeGraphic(engine, parent, middle, {0, 0, 0, 0}, "Viewport")->gameObject();
            scroll->viewport = &parent->transform();
        }
        auto* content = MakeGraphic(engine, parent, {0, 0, kWidth, kHeight}, {1, 0, 0, 1}, "Content");
        scroll->content = &content->transform();
        MakeGraphic(engine, &view->gameObject(), {170, 10, 20, 20}, {0, 0, 1, 1}, "Bar");
        scroll->SetEnabled(c.enabled);
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_EQ(ScreenPixel(engine, 100, 150), kRed);
        EXPECT_EQ(ScreenPixel(engine, 10, 10), c.outside);
        EXPECT_EQ(ScreenPixel(engine, 60, 190), kRed);
        EXPECT_EQ(ScreenPixel(engine, 60, 210), c.outside);
        // The bar is not part of the content.
        EXPECT_EQ(ScreenPixel(engine, 180, 20), kBlue);
    }
}

TEST(SoftwareRenderer, an_image_shows_its_sprite_the_right_way_up_tinted_by_its_colour)
{
    Engine engine(SmallScreen());
    auto sprite = MarkedSprite();
    auto* image = MakeGraphic(engine, MakeCanvas(engine, "C"), {0, 0, 100, 100}, {1, 1, 1, 1});
    image->sprite = sprite;
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 5, 5), kRed);
    EXPECT_EQ(ScreenPixel(engine, 95, 95), kBlue);
    EXPECT_EQ(ScreenPixel(engine, 5, 95), (Rgb{255, 255, 255}));

    image->color = {1, 0, 0, 1};
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 5, 95), kRed);
}

TEST(SoftwareRenderer, an_image_turned_by_a_quarter_is_drawn_turned_sprite_and_all)
{
    Engine engine(SmallScreen());
    auto sprite = MarkedSprite();
    // 80 wide and 40 high about (50, 50), turned anticlockwise: it stands 40 wide and 80 high, its
    // bottom-left corner now at the bottom right.
    auto* image = MakeGraphic(engine, MakeCanvas(engine, "C"), {10, 30, 80, 40}, {1, 1, 1, 1});
    image->sprite = sprite;
    image->transform().SetLocalRotation(Quat::Euler({0, 0, 90}));
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 65, 15), kRed);
    EXPECT_EQ(ScreenPixel(engine, 35, 85), kBlue);
    EXPECT_EQ(ScreenPixel(engine, 65, 85), (Rgb{255, 255, 255}));
    EXPECT_EQ(ScreenPixel(engine, 20, 50), kBlack) << "the turned image is 40 wide";
}

// ---- Cameras and meshes ------------------------------------------------------------------------

TEST(SoftwareRenderer, a_cube_in_front_of_a_camera_shows_in_its_material_colour_and_nearer_faces_hide_farther_ones)
{
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "the near cube made first" : "the far cube made first");
        Engine engine(SmallScreen());
        MakeCamera(engine, {0, 0, 1, 1});
        if (nearFirst)
            MakeCube(engine, {0, 0, 0}, {0, 1, 0, 1});
        MakeCube(engine, {0, 0, 3}, {1, 0, 0, 1})->transform().SetLocalScale({3, 3, 3});
        if (!nearFirst)
            MakeCube(engine, {0, 0, 0}, {0, 1, 0, 1});
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_TRUE(IsShadeOfGreen(ScreenPixel(engine, kWidth / 2, kHeight / 2))) << ScreenPixel(engine, kWidth / 2, kHeight / 2);
        // Beside the small near cube the larger far one shows; far off to the side, the background.
        EXPECT_TRUE(IsShadeOfRed(ScreenPixel(engine, kWidth / 2 + 45, kHeight / 2))) << ScreenPixel(engine, kWidth / 2 + 45, kHeight / 2);
        EXPECT_EQ(ScreenPixel(engine, 2, 2), kBlue);
    }
}

// Corners projected far off the screen, to infinity or to NaN: the triangles that have them cover
// no pixel they should not, and the cube drawn next still shows.
TEST(SoftwareRenderer, a_cube_projected_off_every_int_or_to_nan_draws_nothing_wrong_and_the_next_cube_shows)
{
    struct Case {
        const char* name;
        std::function<void(Camera&, GameObject&)> spoil;
    };
    const Case cases[] = {
        {"a field of view of 0 (NaN corners)", [](Camera& c, GameObject&) { c.fieldOfView = 0; }},
        {"an orthographic size of 0 (NaN corners)",
         [](Camera& c, GameObject&) {
             c.orthographic = true;
             c.orthographicSize = 0;
         }},
        {"a scale of 3e38 (infinite corners)",
         [](Camera&, GameObject& cube) { cube.transform().SetLocalScale({3e38f, 3e38f, 3e38f}); }},
        {"far to the side, just past the near plane (corners 5e9 pixels off)",
         [](Camera&, GameObject& cube) { cube.transform().SetPosition({1e7f, 0, -4.99f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(SmallScreen());
        Camera* camera = MakeCamera(engine, {0, 0, 1, 1});
        GameObject* spoilt = MakeCube(engine, {0, 0, 0}, {1, 0, 0, 1});
        c.spoil(*camera, *spoilt);
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_EQ(ScreenPixel(engine, 2, 2), kBlue);
        // The camera put right draws a sound cube in place of the spoilt one.
        engine.Destroy(spoilt);
        camera->fieldOfView = 60;
        camera->orthographic = false;
        MakeCube(engine, {0, 0, 0}, {0, 1, 0, 1});
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_TRUE(IsShadeOfGreen(ScreenPixel(engine, kWidth / 2, kHeight / 2)));
    }
}

TEST(SoftwareRenderer, a_turned_cube_shows_its_faces_in_different_shades)
{
    Engine engine(SmallScreen());
    MakeCamera(engine, {0, 0, 0, 1});
    MakeCube(engine, {0, 0, 0}, {1, 1, 1, 1})->transform().SetEulerAngles({30, 45, 0});
    ASSERT_TRUE(engine.Step().ok());
    Rgb left = ScreenPixel(engine, kWidth / 2 - 15, kHeight / 2 - 10);
    Rgb right = ScreenPixel(engine, kWidth / 2 + 15, kHeight / 2 - 10);
    EXPECT_NE(left, kBlack);
    EXPECT_NE(right, kBlack);
    EXPECT_NE(left, right);
}

TEST(SoftwareRenderer, a_camera_draws_only_the_layers_of_its_culling_mask)
{
    Engine engine(SmallScreen());
    Camera* camera = MakeCamera(engine, {0, 0, 1, 1});
    MakeCube(engine, {0, 0, 0}, {1, 0, 0, 1}, 8);
    camera->cullingMask = LayerMask::AllBut(8);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, kWidth / 2, kHeight / 2), kBlue);

    camera->cullingMask = LayerMask::Bit(8);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_TRUE(IsShadeOfRed(ScreenPixel(engine, kWidth / 2, kHeight / 2)));
}

TEST(SoftwareRenderer, cameras_draw_by_depth_and_a_depth_only_clear_keeps_what_is_below)
{
    Engine engine(SmallScreen());
    // The higher camera is made first: depth, not creation order, decides.
    Camera* lock = MakeCamera(engine, {1, 1, 1, 1}, 1);
    lock->cullingMask = LayerMask::Bit(8);
    Camera* ar = MakeCamera(engine, {0, 0, 1, 1}, 0);
    ar->cullingMask = LayerMask::AllBut(8);
    MakeCube(engine, {0, 0, 0}, {1, 0, 0, 1}, 8);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 2, 2), (Rgb{255, 255, 255}));

    lock->clearFlags = CameraClearFlags::Depth;
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 2, 2), kBlue);
    EXPECT_TRUE(IsShadeOfRed(ScreenPixel(engine, kWidth / 2, kHeight / 2)));

    lock->SetEnabled(false);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, kWidth / 2, kHeight / 2), kBlue);
}

TEST(SoftwareRenderer, canvases_draw_over_the_cameras)
{
    Engine engine(SmallScreen());
    MakeCamera(engine, {0, 0, 1, 1});
    MakeCube(engine, {0, 0, 0}, {0, 1, 0, 1});
    MakeGraphic(engine, MakeCanvas(engine, "C"), {kWidth / 2 - 5, kHeight / 2 - 5, 10, 10}, {1, 0, 0, 1});
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, kWidth / 2, kHeight / 2), kRed);
    EXPECT_TRUE(IsShadeOfGreen(ScreenPixel(engine, kWidth / 2 + 10, kHeight / 2)));
}

// ---- The GUI draw list -------------------------------------------------------------------------

namespace {

class BoxScript : public Component {
public:
    Rect rect;
    bool flattenedFirst = false; // draw a box under a matrix of scale 0 before this one
    void OnGUI() override
    {
        GUI::color = {1, 0, 0, 1};
        if (flattenedFirst) {
            GUI::matrix = Mat4::Scale({0, 0, 1});
            GUI::Box(rect, "");
            GUI::matrix = Mat4::Identity();
        }
        GUI::Box(rect, "");
    }
};

} // namespace

TEST(SoftwareRenderer, a_gui_box_is_drawn_at_its_rect_counted_from_the_top_left)
{
    Engine engine(SmallScreen());
    engine.CreateGameObject("Gui")->AddComponent<BoxScript>()->rect = {10, 20, 50, 30};
    ASSERT_TRUE(engine.Step().ok());
    // GUI rows 20..50 from the top are screen rows 250..280 from the bottom.
    EXPECT_NE(ScreenPixel(engine, 30, kHeight - 35), kBlack);
    EXPECT_GT(ScreenPixel(engine, 30, kHeight - 35).r, 0);
    EXPECT_EQ(ScreenPixel(engine, 30, 35), kBlack);
    EXPECT_EQ(ScreenPixel(engine, 65, kHeight - 35), kBlack);
}

TEST(SoftwareRenderer, a_gui_draw_under_a_flattening_matrix_shows_nothing_and_the_next_draw_still_shows)
{
    Engine engine(SmallScreen());
    auto* box = engine.CreateGameObject("Gui")->AddComponent<BoxScript>();
    box->rect = {10, 20, 50, 30};
    box->flattenedFirst = true;
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_GT(ScreenPixel(engine, 30, kHeight - 35).r, 0);
    EXPECT_EQ(ScreenPixel(engine, 0, kHeight - 1), kBlack) << "the flattened box is drawn at the corner";
}

// ---- Text ----------------------------------------------------------------------------------------

TEST(SoftwareRenderer, thai_marks_are_shaped_onto_their_consonant)
{
    auto face = FontFace::Default();
    ASSERT_TRUE(face.ok()) << face.error().message;
    // "ที่": the consonant tho thahan, the vowel sara i above it, the tone mark mai ek above that.
    ShapedLine line = (*face)->Shape("ที่", 40);
    ASSERT_EQ(line.glyphs.size(), 3u);
    ShapedLine consonant = (*face)->Shape("ท", 40);
    ASSERT_EQ(consonant.glyphs.size(), 1u);
    // The marks take no room of their own: the word is as wide as its consonant.
    EXPECT_NEAR(line.width, consonant.width, 0.01f);
    for (const ShapedGlyph& g : line.glyphs)
        EXPECT_EQ(g.cluster, 0u);
    // Over a vowel the tone mark is lifted: another glyph than the tone mark right on the consonant.
    ShapedLine toneOnly = (*face)->Shape("ท่", 40);
    ASSERT_EQ(toneOnly.glyphs.size(), 2u);
    EXPECT_NE(line.glyphs[2].index, toneOnly.glyphs[1].index);
    // Over a consonant with a tall stem the marks move left, clear of the stem.
    ShapedLine tall = (*face)->Shape("ปี่", 40);
    ASSERT_EQ(tall.glyphs.size(), 3u);
    EXPECT_LT(tall.glyphs[1].x + 1, tall.width);
    EXPECT_LT(tall.glyphs[2].x + 1, tall.width);
}

// Past 65535 pixels an em the font cannot be scaled: such a text draws nothing, and what is drawn
// after it in the frame still shows (the drawing once stopped there for the rest of the frame).
TEST(SoftwareRenderer, a_text_too_large_to_scale_draws_nothing_and_the_next_graphic_still_shows)
{
    for (int size : {65000, 100000, 2147483647}) {
        SCOPED_TRACE(size);
        Engine engine(SmallScreen());
        GameObject* canvas = MakeCanvas(engine, "C");
        auto* label = MakeGraphic<Text>(engine, canvas, {0, 100, 200, 100}, {1, 1, 1, 1});
        label->text = "Hi";
        label->fontSize = size;
        MakeGraphic(engine, canvas, {0, 0, 20, 20}, {1, 0, 0, 1});
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_EQ(ScreenPixel(engine, 5, 5), kRed);
    }
}

TEST(SoftwareRenderer, thai_text_is_drawn_inside_its_rect_with_marks_above_the_consonants)
{
    auto inkRows = [](const std::string& text, int* top, int* columns) {
        Engine engine(SmallScreen());
        auto* label = MakeGraphic<Text>(engine, MakeCanvas(engine, "C"), {10, 100, 180, 100}, {1, 1, 1, 1});
        label->text = text;
        label->fontSize = 48;
        label->alignment = 4;
        EXPECT_TRUE(engine.Step().ok());
        const Texture2D& screen = engine.renderer().ScreenPixels();
        int ink = 0, highest = -1, left = kWidth, right = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (PixelAt(screen, x, y) != kBlack) {
                    ++ink;
                    EXPECT_TRUE(x >= 10 && x < 190 && y >= 100 && y < 200) << "ink outside the rect at " << x << ", " << y;
                    highest = std::max(highest, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        *top = highest;
        columns[0] = left;
        columns[1] = right;
        return ink;
    };
    int top = 0, columns[2];
    EXPECT_GT(inkRows("สวัสดี", &top, columns), 100);

    int consonantTop = 0, consonantColumns[2], markedTop = 0, markedColumns[2];
    inkRows("ท", &consonantTop, consonantColumns);
    inkRows("ที่", &markedTop, markedColumns);
    // The marks stack above the consonant, within its columns, not beside it.
    EXPECT_GT(markedTop, consonantTop + 5);
    EXPECT_LE(markedColumns[1] - markedColumns[0], consonantColumns[1] - consonantColumns[0] + 4);
}

// ---- Textures ------------------------------------------------------------------------------------

TEST(SoftwareRenderer, a_texture_survives_a_png_round_trip_pixel_for_pixel_and_the_right_way_up)
{
    Texture2D picture(3, 2, {0, 0, 0, 1});
    picture.SetPixel(0, 0, {1, 0, 0, 1});
    picture.SetPixel(2, 1, {0, 0, 1, 0.5f});
    picture.SetPixel(1, 1, {0.2f, 0.4f, 0.6f, 1});
    picture.Apply();
    auto png = picture.EncodeToPNG();
    ASSERT_TRUE(png.ok()) << png.error().message;
    EXPECT_EQ(png->substr(1, 3), "PNG");
    auto back = ReadPngFromBytes(*png);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ((*back)->width(), 3);
    EXPECT_EQ((*back)->height(), 2);
    EXPECT_EQ((*back)->pixels(), picture.pixels());

    EXPECT_FALSE(Texture2D().EncodeToPNG().ok());
}

TEST(SoftwareRenderer, read_pixels_copies_the_screen_as_drawn_into_a_texture)
{
    Engine engine(SmallScreen());
    MakeGraphic(engine, MakeCanvas(engine, "C"), {20, 30, 10, 10}, {1, 0, 0, 1});
    ASSERT_TRUE(engine.Step().ok());
    Texture2D shot(20, 20, {0, 1, 0, 1});
    shot.ReadPixels({15, 25, 10, 10}, 2, 3);
    EXPECT_EQ(PixelAt(shot, 2, 3), kBlack);      // screen (15, 25)
    EXPECT_EQ(PixelAt(shot, 7, 8), kRed);        // screen (20, 30)
    EXPECT_EQ(PixelAt(shot, 11, 12), kRed);      // screen (24, 34)
    EXPECT_EQ(PixelAt(shot, 1, 3), (Rgb{0, 255, 0})); // outside the copied block
    EXPECT_EQ(PixelAt(shot, 12, 3), (Rgb{0, 255, 0}));

    // A block reaching past the screen copies what lies on it and leaves the rest.
    Texture2D edge(4, 4, {0, 1, 0, 1});
    edge.ReadPixels({kWidth - 2.0f, 0, 4, 4}, 0, 0);
    EXPECT_EQ(PixelAt(edge, 1, 0), kBlack);
    EXPECT_EQ(PixelAt(edge, 3, 0), (Rgb{0, 255, 0}));
}

TEST(SoftwareRenderer, only_a_frame_that_is_read_is_rasterised_and_a_frame_reads_as_it_was_drawn)
{
    Engine engine(SmallScreen());
    auto* image = MakeGraphic(engine, MakeCanvas(engine, "C"), {0, 0, 50, 50}, {1, 0, 0, 1});
    ASSERT_TRUE(engine.RunFrames(5).ok());
    SoftwareRenderer& renderer = engine.renderer();
    EXPECT_EQ(renderer.rasterisations(), 0);

    EXPECT_EQ(ScreenPixel(engine, 10, 10), kRed);
    // Hidden after the frame was drawn: later reads of the same frame still show it.
    image->gameObject().SetActive(false);
    EXPECT_EQ(ScreenPixel(engine, 10, 10), kRed);
    EXPECT_EQ(renderer.rasterisations(), 1);

    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 10, 10), kBlack);
    EXPECT_EQ(renderer.rasterisations(), 2);
}

TEST(SoftwareRenderer, a_camera_with_a_render_texture_draws_into_it_and_a_raw_image_shows_it)
{
    Engine engine(SmallScreen());
    Camera* screenCamera = MakeCamera(engine, {0, 0, 1, 1});
    screenCamera->cullingMask = LayerMask::AllBut(8);
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* textureCamera = MakeCamera(engine, {1, 1, 1, 1});
    textureCamera->targetTexture = target;
    textureCamera->cullingMask = LayerMask::Bit(8);
    textureCamera->depth = 5;
    MakeCube(engine, {0, 0, 0}, {1, 0, 0, 1}, 8);
    EXPECT_NEAR(textureCamera->aspect(), 1.0f, 1e-6f);

    auto* raw = MakeGraphic<RawImage>(engine, MakeCanvas(engine, "C"), {0, 0, 64, 64}, {1, 1, 1, 1});
    raw->texture = target;
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(ScreenPixel(engine, 2, 2), (Rgb{255, 255, 255}));                 // the texture camera's background
    EXPECT_TRUE(IsShadeOfRed(ScreenPixel(engine, 32, 32)));                     // its cube, on the raw image
    EXPECT_EQ(ScreenPixel(engine, kWidth / 2, kHeight / 2), kBlue);             // not drawn on the screen itself
    EXPECT_TRUE(IsShadeOfRed(PixelAt(*target, 16, 16)));
}

// ---- Line renderers ------------------------------------------------------------------------------

TEST(SoftwareRenderer, a_line_is_drawn_over_the_cameras_meshes_at_its_world_width_on_the_layers_it_sees)
{
    Engine engine(SmallScreen());
    Camera* camera = MakeCamera(engine, {0, 0, 1, 1});
    // A green cube in front of the line: lines take no part in the depth test.
    MakeCube(engine, {0, 0, -1}, {0, 1, 0, 1});
    GameObject* object = engine.CreateGameObject("Rope");
    object->transform().SetPosition({0, 0.5f, 0});
    auto* line = object->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = {{-1, -0.5f, 0}, {1, -0.5f, 0}};
    line->SetWidth(0.2f, 0.2f);
    auto material = std::make_shared<Material>();
    material->color = {1, 0, 0, 1};
    line->SetSharedMaterial(material);
    ASSERT_TRUE(engine.Step().ok());
    // 5 units away under a 60 degree view 300 pixels high, a unit is about 52 pixels: the line is
    // about 10 pixels wide and 104 long about the middle of the screen.
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_EQ(ScreenPixel(engine, cx, cy), kRed);
    EXPECT_EQ(ScreenPixel(engine, cx + 40, cy + 3), kRed);
    EXPECT_TRUE(IsShadeOfGreen(ScreenPixel(engine, cx, cy + 12))) << ScreenPixel(engine, cx, cy + 12);
    EXPECT_EQ(ScreenPixel(engine, cx + 60, cy), kBlue);

    object->layer = 8;
    camera->cullingMask = LayerMask::AllBut(8);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_TRUE(IsShadeOfGreen(ScreenPixel(engine, cx, cy)));

    camera->cullingMask = -1;
    line->SetEnabled(false);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_TRUE(IsShadeOfGreen(ScreenPixel(engine, cx, cy)));
}

TEST(SoftwareRenderer, a_line_point_outside_the_list_is_logged_and_changes_nothing)
{
    MemoryLogSink log;
    Engine engine(SmallScreen());
    auto* line = engine.CreateGameObject("Rope")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    line->SetPosition(2, {4, 5, 6});
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 2, 3}}));
    EXPECT_TRUE(log.Contains("LineRenderer on 'Rope': point 2 is outside its 2 points"));
}
