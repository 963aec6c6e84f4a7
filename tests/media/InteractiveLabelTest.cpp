// Callout labels: where a label lands beside its part, its leader line, its visibility ray and its
// click; and the line drawing they use.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "ar/SystemLock.hpp"
#include "media/Drawing.hpp"
#include "media/InteractiveLabel.hpp"
#include "platform/core/object_path.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;
using engine::GuiDraw;
using engine::GuiDrawKind;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using vantrel::InteractiveLabel;

namespace {

std::string Num(float v) { return engine::Json(v).dump(); }

// A scene of the hub, its current camera and `objects` (JSON objects, comma-separated). The camera
// is orthographic with one world unit per pixel, so a part at world (x, y) is seen at the screen
// point (W / 2 + x, H / 2 + y) as W and H are, halves kept exact.
class LabelScene {
public:
    // `objects` must hold at least one object, since a comma comes before it and an empty string
    // would leave broken JSON. Without `camera`, the orthographic size is half the height: 960 for
    // a 1920 px screen, which spans 1920 world units and so gives one unit per pixel. A given
    // `camera` replaces the whole component, but the object holding it stays at z = -10.
    LabelScene(int width, int height, const std::string& objects, const std::string& camera = "")
    {
        const std::string cameraJson =
            camera.empty() ? R"({"type": "Camera", "orthographic": true, "orthographicSize": )" + Num(height / 2.0f) + "}"
                           : camera;
        project.Scene("L", R"([{"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [)" + cameraJson +
                               R"(]}, {"name": "SystemLock", "components": [{"type": "SystemLock", "arCam": "Cam", "fontSize": 31}]}, )" +
                               objects + "]");
        // The scene has to be written into the project before the harness starts on it, so the
        // harness is built here and not in an initialiser list.
        app = std::make_unique<AppHarness>(
            project, HarnessOptions{.settings = {{"screen", std::to_string(width) + "x" + std::to_string(height)}}});
        app->Load("L");
        // One frame runs before the constructor returns, so tests can read a label's position and
        // the draw list straight away.
        app->Frames(1);
    }

    // Inactive objects too.
    engine::GameObject* Object(const std::string& path) { return engine::FindByPath(app->engine->Roots(), path); }
    // Neither pointer is checked, so the path must name an object that `Find` reaches and that
    // carries a label.
    InteractiveLabel& Label(const std::string& path) { return *app->Find(path)->GetComponent<InteractiveLabel>(); }
    // The matching draws are copied in draw order, so a result stays valid when a later frame
    // changes the global draw list.
    std::vector<GuiDraw> Draws(GuiDrawKind kind) const
    {
        std::vector<GuiDraw> out;
        for (const GuiDraw& d : engine::GUI::drawList())
            if (d.kind == kind)
                out.push_back(d);
        return out;
    }
    // Down in one frame, up in the next, at a screen point.
    void Tap(Vec2 at) { app->Tap(at); }

    // Declared before `app` so that it is destroyed after it: the project outlives the harness
    // that was given it.
    TempProject project;
    std::unique_ptr<AppHarness> app;
};

class InteractiveLabelTest : public testing::Test {
protected:
    // The hub pointer and the line textures are static and would outlive a scene, so the reset
    // runs on both sides of each test.
    void SetUp() override { ResetAppStatics(); }
    void TearDown() override { ResetAppStatics(); }
};

// Builds one object whose label text equals its name. `labelFields` goes inside the label
// component and gets its comma here; `more` goes after that component, so it must bring its own
// leading comma, as in `, {"type": "BoxCollider"}`. Nothing is escaped, so the name must not
// contain quotes.
std::string Part(const std::string& name, Vec3 at, const std::string& labelFields, const std::string& more = "")
{
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + Num(at.x) + ", " + Num(at.y) + ", " +
           Num(at.z) + R"(]}, "components": [{"type": "InteractiveLabel", "text": ")" + name + "\"" +
           (labelFields.empty() ? "" : ", " + labelFields) + "}" + more + "]}";
}

// The corner comes out of the camera's float projection and gets a wider tolerance than the size,
// which is taken from the label's fields.
void ExpectRect(Rect actual, Rect expected)
{
    EXPECT_NEAR(actual.x, expected.x, 2e-3f);
    EXPECT_NEAR(actual.y, expected.y, 2e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-4f);
    EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// Only x and y are compared; the z left by a matrix product is ignored.
void ExpectPoint(Vec3 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 2e-3f);
    EXPECT_NEAR(actual.y, expected.y, 2e-3f);
}

} // namespace

TEST_F(InteractiveLabelTest, a_label_is_centred_on_its_part_then_pushed_away_from_the_screen_centre_per_axis)
{
    struct Case {
        const char* what;
        int width, height;
        // World y runs up, as does the screen point, while `rect` below is in GUI pixels with y
        // running down.
        Vec3 world; // the part; seen at (W / 2 + x, H / 2 + y)
        std::string fields;
        Rect rect;
        // 1 is right in x and down in y, so a part in the top right quarter gives 1, -1. A part
        // exactly on the centre gives -1, 1, and the sign does not depend on the push factor.
        int directionX, directionY;
    };
    // First case: the part is seen at (810, 1440), which is (810, 480) in GUI pixels. Centring a
    // 100 x 30 label gives the corner (760, 465). The push is half the distance from the screen
    // centre, 0.5 * 270 = 135 right and 0.5 * 480 = 240 up, which gives (895, 225). The extends of
    // the second case then add 20 right and 10 up: (915, 215).
    const Case cases[] = {
        {"top right quarter: above and right of the part", 1080, 1920, {270, 480, 0}, "", {895, 225, 100, 30}, 1, -1},
        {"extends add along each side's direction", 1080, 1920, {270, 480, 0}, R"("extend_x": 20, "extend_y": 10)",
         {915, 215, 100, 30}, 1, -1},
        {"lower left quarter: below and left", 1080, 1920, {-300, -600, 0}, "", {40, 1845, 100, 30}, -1, 1},
        {"no horizontal push stays centred on the part", 1080, 1920, {270, 480, 0}, R"("factorScale_x": 0)",
         {760, 225, 100, 30}, 1, -1},
        {"a larger label stays centred before the push", 1080, 1920, {270, 480, 0}, R"("label_size": [200, 50])",
         {845, 215, 200, 50}, 1, -1},
        {"at the centre: on the part, left and lower half", 1080, 1920, {0, 0, 0}, "", {490, 945, 100, 30}, -1, 1},
        {"720 x 1280", 720, 1280, {180, 320, 0}, "", {580, 145, 100, 30}, 1, -1},
        // The halves of an odd size drop their remainder: 360 and 640.
        {"721 x 1281, half a pixel past the integer halves", 721, 1281, {0, 0, 0}, "", {310.75f, 625.25f, 100, 30}, 1, -1},
        {"721 x 1281, on the integer halves", 721, 1281, {-0.5f, -0.5f, 0}, "", {310, 626, 100, 30}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own scene, which is torn down at the end of the pass, also when
        // `continue` ends it early.
        LabelScene scene(c.width, c.height, Part("Part", c.world, c.fields));
        InteractiveLabel& label = scene.Label("Part");
        const float H = static_cast<float>(c.height);
        Vec2 pos{c.width / 2.0f + c.world.x, c.height / 2.0f + c.world.y};
        EXPECT_NEAR(label.position().x, pos.x, 2e-3f);
        EXPECT_NEAR(label.position().y, pos.y, 2e-3f);
        ExpectRect(label.labelRect(), c.rect);
        EXPECT_EQ(label.directionX(), c.directionX);
        EXPECT_EQ(label.directionY(), c.directionY);

        // The button over the line, in opaque white with the hub's font size.
        auto buttons = scene.Draws(GuiDrawKind::Button);
        // An assertion, not an expectation, because the lines after it index the first button.
        ASSERT_EQ(buttons.size(), 1u);
        ExpectRect(buttons[0].rect, c.rect);
        EXPECT_EQ(buttons[0].text, "Part");
        EXPECT_EQ(buttons[0].fontSize, 31);
        EXPECT_EQ(buttons[0].color, (engine::Color{1, 1, 1, 1}));
        ASSERT_EQ(engine::GUI::drawList().back().kind, GuiDrawKind::Button);

        // The leader line: from 10 px past the part's point toward the label's centre to 20 px short
        // of that centre; none when the two coincide.
        auto lines = scene.Draws(GuiDrawKind::Texture);
        // Flips y to get from the screen point to GUI pixels. In the first case the part is at
        // (810, 480) and the label's centre at (945, 240), about 275 px apart, so the line runs
        // from about (815, 471) to (935, 257).
        Vec2 a{pos.x, H - pos.y};
        Vec2 centre{c.rect.x + c.rect.width / 2, c.rect.y + c.rect.height / 2};
        Vec2 toward = centre - a;
        // Dividing by a zero length would follow otherwise. Two cases end here, the part at the
        // exact centre and the one on the integer halves. The half pixel case goes on: its points
        // are only about 0.35 px apart, yet a line is still expected.
        if (toward.Magnitude() < 1e-3f) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        Vec2 u = toward * (1 / toward.Magnitude());
        EXPECT_EQ(lines[0].color, (engine::Color{255, 0, 0, 0.5f}));
        EXPECT_EQ(lines[0].texture, vantrel::Drawing::aaLineTex);
        // The quad is a unit square, so (0, 0.5) and (1, 0.5) are the middles of its two short
        // ends, where the line starts and stops.
        ExpectPoint(lines[0].matrix.MultiplyPoint({0, 0.5f, 0}), a + u * 10);
        ExpectPoint(lines[0].matrix.MultiplyPoint({1, 0.5f, 0}), centre - u * 20);
    }
}

TEST_F(InteractiveLabelTest, the_label_colour_keeps_red_at_255_and_the_other_defaults_of_a_new_label)
{
    // Built without an object, scene or frame, so what is read are the values a label has before
    // any layout or ray has run.
    InteractiveLabel label;
    EXPECT_EQ(label.lineColor, (engine::Color{255, 0, 0, 0.5f}));
    EXPECT_EQ(label.label_size, (Vec2{100, 30}));
    EXPECT_EQ(label.factorScale_x, 0.5f);
    EXPECT_EQ(label.factorScale_y, 0.5f);
    EXPECT_EQ(label.space_start_Line, 10);
    EXPECT_EQ(label.space_end_Line, 20);
    EXPECT_EQ(label.lineWidth, 1);
    EXPECT_FALSE(label.showLabelWhenYouSeeObject);
    // Shown from the start, so a label stays visible until a ray hides it.
    EXPECT_TRUE(label.shown());
    EXPECT_EQ(label.directionX(), 1);
    EXPECT_EQ(label.directionY(), 1);
}

namespace {

// A perspective camera at the origin looking along +z, the labelled part 10 ahead and an occluder
// between them.
constexpr const char* kPerspective = R"({"type": "Camera"})";

// Puts the wall at z = 5, on the straight path from the camera at z = -10 to the part at z = 10.
// `extra` follows a comma and must not be empty.
std::string Occluder(const std::string& extra)
{
    return R"({"name": "Wall", "transform": {"position": [0, 0, 5]}, )" + extra + "}";
}

} // namespace

TEST_F(InteractiveLabelTest, an_occluding_collider_hides_the_label_while_a_disabled_one_or_one_on_layer_2_does_not)
{
    struct Case {
        const char* what;
        std::string wall;
        // Goes into `showLabelWhenYouSeeObject`; when false, the label stays shown even behind a
        // wall.
        bool seeObject;
        bool shown;
    };
    const Case cases[] = {
        {"nothing between", "", true, true},
        {"a collider between", Occluder(R"("components": [{"type": "BoxCollider"}])"), true, false},
        {"a sphere between", Occluder(R"("components": [{"type": "SphereCollider"}])"), true, false},
        {"a disabled collider", Occluder(R"("components": [{"type": "BoxCollider", "enabled": false}])"), true, true},
        {"a collider on layer 2", Occluder(R"("layer": 2, "components": [{"type": "BoxCollider"}])"), true, true},
        {"an inactive object's collider", Occluder(R"("active": false, "components": [{"type": "BoxCollider"}])"), true,
         true},
        {"a collider between, the label set to always show", Occluder(R"("components": [{"type": "BoxCollider"}])"),
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The part gets a collider of its own so that an unblocked ray has something to hit.
        // Without it the ray would miss, and a miss does not change the label.
        std::string objects = Part("Part", {0, 0, 10}, std::string(R"("showLabelWhenYouSeeObject": )") +
                                                           (c.seeObject ? "true" : "false"),
                                   R"(, {"type": "BoxCollider"})");
        if (!c.wall.empty())
            objects += ", " + c.wall;
        LabelScene scene(1080, 1920, objects, kPerspective);
        scene.app->Frames(1);
        EXPECT_EQ(scene.Label("Part").shown(), c.shown);
        // A hidden label draws no button at all, so it leaves nothing to tap either.
        EXPECT_EQ(scene.Draws(GuiDrawKind::Button).size(), c.shown ? 1u : 0u);
        // The same flag is also readable by name, as the text "true" or "false", and has to agree
        // with `shown()`.
        EXPECT_EQ(*engine::ReadMember(scene.Label("Part"), "isShow"), c.shown ? "true" : "false");
    }
}

TEST_F(InteractiveLabelTest, a_ray_that_hits_nothing_leaves_the_label_as_it_was)
{
    // The part has no collider, so the ray hits either the wall or nothing.
    LabelScene scene(1080, 1920,
                     Part("Part", {0, 0, 10}, R"("showLabelWhenYouSeeObject": true)") + ", " +
                         Occluder(R"("active": false, "components": [{"type": "BoxCollider"}])"),
                     kPerspective);
    // The wall is still inactive and the part has no collider, so the ray misses and the initial
    // shown state remains.
    EXPECT_TRUE(scene.Label("Part").shown());
    engine::GameObject* wall = scene.Object("Wall");
    ASSERT_NE(wall, nullptr);
    wall->SetActive(true);
    scene.app->Frames(1);
    // One frame with the wall active is enough: the ray hits something other than the part and
    // hides the label.
    EXPECT_FALSE(scene.Label("Part").shown());
    wall->SetActive(false);
    scene.app->Frames(3);
    // With the wall gone the ray misses again, and even three frames do not bring the label back.
    // Only a hit on the part itself could, so a part that uses this option needs a collider.
    EXPECT_FALSE(scene.Label("Part").shown());
    EXPECT_TRUE(scene.Draws(GuiDrawKind::Button).empty());
}

TEST_F(InteractiveLabelTest, a_visible_label_follows_the_hubs_current_camera)
{
    // A second camera straight above the first shows the part lower on the screen.
    LabelScene scene(1080, 1920,
                     Part("Part", {0, 0, 10}, R"("showLabelWhenYouSeeObject": true)", R"(, {"type": "BoxCollider"})") +
                         R"(, {"name": "Other", "transform": {"position": [0, 3, 0]}, "components": [{"type": "Camera", "enabled": false}]})",
                     kPerspective);
    InteractiveLabel& label = scene.Label("Part");
    // The part lies on the first camera's axis, so it is seen at half the height, 1920 / 2 = 960.
    EXPECT_NEAR(label.position().y, 960, 1e-2f);
    // The new camera is disabled and yet used: the label goes by the hub's `mainCam`, not by which
    // camera is enabled.
    vantrel::SystemLock::systemLock->mainCam = scene.Object("Other")->GetComponent<engine::Camera>();
    scene.app->Frames(1);
    // Screen y runs up, so lower on the screen means a smaller y.
    EXPECT_LT(label.position().y, 960);
    EXPECT_TRUE(label.shown());
}

TEST_F(InteractiveLabelTest, a_tap_on_the_label_invokes_its_event_and_a_tap_beside_it_does_not)
{
    LabelScene scene(1080, 1920,
                     Part("Part", {270, 480, 0},
                          R"("_event": [{"target": "Flag", "component": "GameObject", "operation": "SetActive", "argument": false}])") +
                         R"(, {"name": "Flag"})");
    // The pointer is fetched once and kept, since deactivating an object does not destroy it.
    engine::GameObject* flag = scene.Object("Flag");
    // The label (895, 225, 100, 30) in GUI pixels; the screen's y runs up.
    scene.Tap({880, 1920 - 240});
    // x = 880 is 15 px left of the label's edge at 895, while GUI y = 240 is its mid height, so
    // only x decides the miss. The flag still being active shows that the event has not run.
    EXPECT_TRUE(flag->activeSelf());
    // The middle of the label: 895 + 50 and 225 + 15.
    scene.Tap({945, 1920 - 240});
    EXPECT_FALSE(flag->activeSelf());
}

namespace {

// Draws one line in every GUI pass, then a label to show the matrix and colour it leaves.
class LineScript : public engine::Component {
public:
    Vec2 from, to;
    bool antiAlias = true;
    // Left at its default, it does not move the line.
    engine::Mat4 before;
    void OnGUI() override
    {
        // Set again in every pass, so each line starts from the same matrix whatever was drawn
        // before.
        engine::GUI::matrix = before;
        vantrel::Drawing::DrawLine(from, to, {0.2f, 0.4f, 0.6f, 0.8f}, 2, antiAlias);
        // The draw list records colour and matrix with each draw, so this label captures the state
        // `DrawLine` leaves behind.
        engine::GUI::Label({0, 0, 1, 1}, "after");
    }
};

} // namespace

TEST_F(InteractiveLabelTest, a_line_is_a_texture_quad_along_it_and_leaves_the_colour_but_not_the_matrix)
{
    struct Case {
        const char* what;
        bool antiAlias;
        // The width of the quad, not of the visible line. The script asks for 2; the anti-aliased
        // texture has three rows with transparent outer ones, so the quad must be 6 wide for its
        // opaque middle to cover 2.
        float thickness;
        bool shifted; // a matrix set before the line
    };
    const Case cases[] = {{"anti-aliased: three times as thick", true, 6, false},
                          {"plain", false, 2, false},
                          {"inside a moved GUI matrix", true, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bare engine without a scene or hub, so the script's two draws are the whole draw list.
        engine::Engine engine;
        auto* script = engine.CreateGameObject("Lines")->AddComponent<LineScript>();
        script->from = {100, 200};
        script->to = {100, 300};
        script->antiAlias = c.antiAlias;
        if (c.shifted)
            script->before = engine::Mat4::Translate({5, 7, 0});
        ASSERT_TRUE(engine.Step().ok());
        const auto& draws = engine::GUI::drawList();
        ASSERT_EQ(draws.size(), 2u);
        const GuiDraw& line = draws[0];
        EXPECT_EQ(line.kind, GuiDrawKind::Texture);
        EXPECT_EQ(line.texture, c.antiAlias ? vantrel::Drawing::aaLineTex : vantrel::Drawing::lineTex);
        // The rectangle is the same unit square for any line; position, length, angle and width
        // are all in the matrix.
        ExpectRect(line.rect, {0, 0, 1, 1});
        EXPECT_EQ(line.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
        // Straight down the screen: the quad's width lies across x, centred on the line.
        Vec2 shift = c.shifted ? Vec2{5, 7} : Vec2{};
        float half = c.thickness / 2;
        ExpectPoint(line.matrix.MultiplyPoint({0, 0.5f, 0}), Vec2{100, 200} + shift);
        ExpectPoint(line.matrix.MultiplyPoint({1, 0.5f, 0}), Vec2{100, 300} + shift);
        // The quad is turned a quarter, so its own y runs toward smaller x. With a width of 6 the
        // edges at the start are x = 103 and x = 97.
        ExpectPoint(line.matrix.MultiplyPoint({0, 0, 0}), Vec2{100 + half, 200} + shift);
        ExpectPoint(line.matrix.MultiplyPoint({0, 1, 0}), Vec2{100 - half, 200} + shift);
        // The label after it: the line's colour, the matrix as it was before the line.
        EXPECT_EQ(draws[1].color, line.color);
        ExpectPoint(draws[1].matrix.MultiplyPoint({0, 0, 0}), shift);
    }
}

TEST_F(InteractiveLabelTest, the_line_textures_are_made_once_with_soft_edges)
{
    engine::Engine engine;
    auto* script = engine.CreateGameObject("Lines")->AddComponent<LineScript>();
    script->from = {0, 0};
    // Half the limit of 0.001, so the line counts as having no length.
    script->to = {0.0005f, 0};
    ASSERT_TRUE(engine.Step().ok());
    // Shorter than 0.001: nothing drawn, the colour untouched.
    ASSERT_EQ(engine::GUI::drawList().size(), 1u);
    // White means that `DrawLine` returned before it set the line's colour.
    EXPECT_EQ(engine::GUI::drawList()[0].color, (engine::Color{1, 1, 1, 1}));

    script->to = {10, 0};
    ASSERT_TRUE(engine.Step().ok());
    auto aa = vantrel::Drawing::aaLineTex;
    auto plain = vantrel::Drawing::lineTex;
    // Only an anti-aliased line has been asked for, yet the plain texture has to exist as well.
    // Both are dereferenced below, so the test stops here if either is null.
    ASSERT_TRUE(aa && plain);
    EXPECT_EQ(plain->width(), 1);
    EXPECT_EQ(plain->height(), 1);
    EXPECT_EQ(plain->GetPixel(0, 0), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(aa->width(), 1);
    EXPECT_EQ(aa->height(), 3);
    // The outer rows are white with zero alpha, not black, so blending toward the edge fades the
    // line without darkening it.
    EXPECT_EQ(aa->GetPixel(0, 0), (engine::Color{1, 1, 1, 0}));
    EXPECT_EQ(aa->GetPixel(0, 1), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(aa->GetPixel(0, 2), (engine::Color{1, 1, 1, 0}));
    ASSERT_TRUE(engine.Step().ok());
    // Another step drew another line, and the pointer is unchanged: the texture is reused, not
    // rebuilt per draw.
    EXPECT_EQ(vantrel::Drawing::aaLineTex, aa);
}
