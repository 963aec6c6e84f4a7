// The immediate-mode GUI pass: its draw list, its state, and buttons pressed by the pointer.

#include "platform/gui/gui.hpp"

#include "platform/core/asset.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Runs `draw` in every GUI pass.
class GuiScript : public Component {
public:
    // Left empty, it makes the pass a no-op, since OnGUI tests it before the call. The lambdas
    // stored here capture locals of the test by reference, so frames may only run while those
    // locals are alive.
    std::function<void()> draw;
    void OnGUI() override
    {
        if (draw)
            draw();
    }
};

// Each call makes another "Gui" object, so a script added later runs beside the earlier ones and
// does not replace them.
GuiScript* AddScript(Engine& engine, std::function<void()> draw)
{
    auto* script = engine.CreateGameObject("Gui")->AddComponent<GuiScript>();
    script->draw = std::move(draw);
    return script;
}

// The size is text of the form "400x300", width first, handed to the engine through its "screen"
// setting.
EngineOptions WithScreen(const std::string& size)
{
    EngineOptions options;
    options.settings["screen"] = size;
    return options;
}

// Compares with a small tolerance because scaling and turning through float matrices leaves
// rounding errors.
void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST(Gui, a_pass_records_each_call_with_the_state_it_was_made_in)
{
    Engine engine;
    auto font = std::make_shared<Asset>();
    font->path = "fonts/Thai.ttf";
    auto texture = std::make_shared<Asset>();
    texture->path = "textures/line.png";
    int frame = 0;
    // Only the first pass draws. The state is changed between calls so that the list can show that
    // each entry keeps the values current at its own call, not those at the end of the pass.
    AddScript(engine, [&] {
        if (++frame > 1)
            return;
        GUI::Label({1, 2, 3, 4}, "plain");
        // A colour of 8-bit numbers stays as it is: the GUI does not clamp.
        GUI::color = {255, 0, 0, 0.5f};
        GUI::skin.font = font;
        GUI::skin.button.fontSize = 25;
        GUI::skin.label.fontSize = 12;
        // Doubles distances from (10, 10): the pivot stays in place, and (20, 20), which is 10
        // away on each axis, lands on 10 + 2 * 10 = 30. Only the calls after this line are
        // recorded with the new matrix.
        GUIUtility::ScaleAroundPivot({2, 2}, {10, 10});
        GUI::Button({10, 20, 100, 30}, "สวัสดี");
        GUI::Label({0, 0, 50, 20}, "label");
        GUI::DrawTexture({0, 0, 1, 1}, texture);
        GUI::Box({5, 5, 5, 5}, "");
    });
    ASSERT_TRUE(engine.Step().ok());
    const auto& list = GUI::drawList();
    // One entry for each call, in call order: label, button, label, texture, box. The box counts
    // although its text is empty.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].kind, GuiDrawKind::Label);
    EXPECT_EQ(list[0].color, (Color{1, 1, 1, 1}));
    // With nothing set in the skin, an entry carries size 0 and no font.
    EXPECT_EQ(list[0].fontSize, 0);
    EXPECT_FALSE(list[0].font);
    // The first matrix element is still 1, so the later doubling did not reach back to the entry
    // already recorded.
    EXPECT_EQ(list[0].matrix.m[0], 1);

    EXPECT_EQ(list[1].kind, GuiDrawKind::Button);
    EXPECT_EQ(list[1].text, "สวัสดี");
    EXPECT_EQ(list[1].rect.x, 10);
    EXPECT_EQ(list[1].rect.height, 30);
    EXPECT_EQ(list[1].color, (Color{255, 0, 0, 0.5f}));
    EXPECT_EQ(list[1].fontSize, 25);
    EXPECT_EQ(list[1].font, font);
    ExpectNear(list[1].matrix.MultiplyPoint({10, 10, 0}), {10, 10, 0});
    ExpectNear(list[1].matrix.MultiplyPoint({20, 20, 0}), {30, 30, 0});

    // Labels and buttons take their size from separate skin styles, so this is 12 and not the
    // button's 25.
    EXPECT_EQ(list[2].fontSize, 12);
    EXPECT_EQ(list[3].kind, GuiDrawKind::Texture);
    EXPECT_EQ(list[3].texture, texture);
    EXPECT_EQ(list[4].kind, GuiDrawKind::Box);

    // The next pass starts from the defaults and an empty list.
    Color seen{};
    // The first script is still there. From 1 its counter goes to 2, so it returns before drawing
    // and leaves the list empty.
    frame = 1;
    // Reads the colour inside the pass without drawing, which shows the state the pass begins
    // with.
    AddScript(engine, [&] { seen = GUI::color; });
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_TRUE(GUI::drawList().empty());
    EXPECT_EQ(seen, (Color{1, 1, 1, 1}));
    EXPECT_EQ(GUI::skin.button.fontSize, 0);
}

TEST(Gui, the_draw_list_read_during_a_pass_is_the_previous_passes)
{
    Engine engine;
    std::vector<size_t> seen;
    AddScript(engine, [&] {
        seen.push_back(GUI::drawList().size());
        GUI::Label({}, "a");
        GUI::Label({}, "b");
    });
    ASSERT_TRUE(engine.RunFrames(2).ok());
    // The first pass finds nothing before it. The second finds the two labels of the first, and
    // its own calls do not add to what it reads.
    EXPECT_EQ(seen, (std::vector<size_t>{0, 2}));
}

// The same misuse shows in two ways: inside a component hook the error ends up in the log and the
// step still succeeds, while a direct call from the test throws to its caller.
TEST(Gui, a_gui_call_outside_the_pass_is_an_error_and_draws_nothing)
{
    Engine engine;
    MemoryLogSink log;
    class Misplaced : public Component {
    public:
        void Update() override { GUI::Label({}, "too early"); }
    };
    engine.CreateGameObject("Early")->AddComponent<Misplaced>();
    ASSERT_TRUE(engine.Step().ok());
    // Matches only up to the opening bracket, so the test does not depend on how the place of the
    // call is described.
    EXPECT_TRUE(log.Contains("GUI functions can only be called from OnGUI (in "));
    EXPECT_TRUE(GUI::drawList().empty());
    EXPECT_THROW(GUI::Button({}, "outside"), std::logic_error);
}

TEST(Gui, a_button_clicks_when_press_and_release_both_fall_inside_it)
{
    // Screen pixels have their origin at the bottom left; GUI rectangles at the top left. The
    // screen is 400 x 300, so the GUI point (x, y) is the screen point (x, 300 - y).
    struct Case {
        const char* what;
        Vec2 press, release; // screen pixels
        float scale;         // GUI::matrix scales about the GUI origin
        bool clicks;
    } cases[] = {
        {"inside, inside", {20, 280}, {30, 270}, 1, true},
        {"the bottom-left corner is inside", {10, 290}, {10, 290}, 1, true},
        {"the far edges are outside", {60, 260}, {60, 260}, 1, false},
        {"pressed inside, released outside", {20, 280}, {200, 100}, 1, false},
        {"pressed outside, released inside", {200, 100}, {20, 280}, 1, false},
        {"the y flip: the same point measured from the top", {20, 20}, {20, 20}, 1, false},
        {"a scaled button is hit where it is drawn", {110, 230}, {110, 230}, 2, true},
        {"a scaled button is not hit where its rectangle is unscaled", {15, 285}, {15, 285}, 2, false},
    };
    // The button spans x 10 to 60 and y 10 to 40 in GUI points. Screen (20, 280) is GUI (20, 20),
    // inside; (10, 290) is its origin (10, 10), which counts; (60, 260) is the far corner (60,
    // 40), which does not. At scale 2 it is drawn over 20 to 120 and 20 to 80, so GUI (110, 70)
    // hits and (15, 15) misses.
    for (const auto& c : cases) {
        // A new engine for each case keeps a press or a touch from carrying over into the next
        // one.
        Engine engine(WithScreen("400x300"));
        std::vector<bool> clicked;
        AddScript(engine, [&] {
            // Set in every pass, because each pass starts from the default state again.
            GUI::matrix = Mat4::Scale({c.scale, c.scale, 1});
            clicked.push_back(GUI::Button({10, 10, 50, 30}, "Go"));
        });
        ASSERT_TRUE(engine.Step().ok());
        engine.input().QueueTouches({Touch{0, c.press, {}, TouchPhase::Began}});
        ASSERT_TRUE(engine.Step().ok());
        engine.input().QueueTouches({Touch{0, c.release, c.release - c.press, TouchPhase::Moved}});
        ASSERT_TRUE(engine.Step().ok());
        engine.input().QueueTouches({Touch{0, c.release, {}, TouchPhase::Ended}});
        ASSERT_TRUE(engine.RunFrames(2).ok());
        // One entry per pass: idle, press, move, release, and one after. A click is reported only
        // in the pass of the release and lasts for that pass alone.
        EXPECT_EQ(clicked, (std::vector<bool>{false, false, false, c.clicks, false})) << c.what;
    }
}

TEST(Gui, the_mouse_clicks_a_button_and_a_canceled_touch_does_not)
{
    Engine engine;
    int clicks = 0;
    AddScript(engine, [&] { clicks += GUI::Button({0, 0, 100, 100}, "Go") ? 1 : 0; });
    // 1920 - 50 = 1870 turns the GUI height into a screen height.
    Vec2 inside{50, 1870}; // GUI (50, 50) on the 1080 x 1920 screen
    // Press and release are queued before the same step, so a click that begins and ends within
    // one frame must still count.
    engine.input().QueueMouse(0, true, inside);
    engine.input().QueueMouse(0, false, inside);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(clicks, 1);

    engine.input().QueueTouches({Touch{0, inside, {}, TouchPhase::Began}});
    ASSERT_TRUE(engine.Step().ok());
    engine.input().QueueTouches({Touch{0, inside, {}, TouchPhase::Canceled}});
    ASSERT_TRUE(engine.Step().ok());
    // If the canceled touch had left its press pending, this release would complete it and raise
    // the count to 2.
    engine.input().QueueMouse(0, false, inside); // a release with no press left to end
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_EQ(clicks, 1);

    // Only finger 0 is the pointer.
    engine.input().QueueTouches({Touch{1, inside, {}, TouchPhase::Began}});
    ASSERT_TRUE(engine.Step().ok());
    engine.input().QueueTouches({Touch{1, inside, {}, TouchPhase::Ended}});
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_EQ(clicks, 1);
}

TEST(Gui, of_overlapping_buttons_only_the_first_drawn_clicks)
{
    Engine engine;
    std::vector<std::string> clicked;
    AddScript(engine, [&] {
        if (GUI::Button({0, 0, 100, 100}, "under"))
            clicked.push_back("under");
        if (GUI::Button({50, 50, 100, 100}, "over"))
            clicked.push_back("over");
    });
    // GUI (75, 75) lies in both rectangles, 0 to 100 and 50 to 150. The first button to be called
    // takes the click, so call order decides, even though the second is drawn later.
    Vec2 both{75, 1920 - 75};
    engine.input().QueueMouse(0, true, both);
    engine.input().QueueMouse(0, false, both);
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_EQ(clicked, (std::vector<std::string>{"under"}));
}

TEST(Gui, the_pivot_helpers_scale_and_turn_about_their_pivot)
{
    Engine engine;
    Mat4 scaled, turned;
    AddScript(engine, [&] {
        GUIUtility::ScaleAroundPivot({2, 3}, {100, 50});
        scaled = GUI::matrix;
        // Clears the scale so that the turn is measured on its own.
        GUI::matrix = Mat4::Identity();
        GUIUtility::RotateAroundPivot(90, {100, 50});
        turned = GUI::matrix;
    });
    ASSERT_TRUE(engine.Step().ok());
    ExpectNear(scaled.MultiplyPoint({100, 50, 0}), {100, 50, 0});
    // The offset (1, 1) from the pivot becomes (2, 3), giving (102, 53).
    ExpectNear(scaled.MultiplyPoint({101, 51, 0}), {102, 53, 0});
    ExpectNear(turned.MultiplyPoint({100, 50, 0}), {100, 50, 0});
    // The offset (10, 0) becomes (0, 10). As y grows downwards in the GUI, a positive angle turns
    // clockwise on the screen.
    ExpectNear(turned.MultiplyPoint({110, 50, 0}), {100, 60, 0});
    // Converting a point also works after the pass has ended, unlike drawing: 1920 - 1900 = 20.
    EXPECT_EQ(GUIUtility::ScreenToGUIPoint({5, 1900}), (Vec2{5, 20}));
}
