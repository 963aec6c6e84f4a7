// The scroll view's position and its value-changed event; 2D and 3D vectors as binding values;
// dragging the content through the pointer.

#include "platform/ui/scroll_rect.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui.hpp"

#include "../../support/AppFixture.hpp"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

namespace {

// Writes every vector it is given.
class VectorSink : public Component {
public:
    // Makes both methods callable by name, which is how the bindings in the scene data below reach
    // them.
    static void Describe(TypeBuilder<VectorSink>& t)
    {
        t.Op(VANTREL_MEMBER(VectorSink, Aim)).Op(VANTREL_MEMBER(VectorSink, Place));
    }
    // One text for each call in order, such as "Aim (1, 2.5)", so a missing, extra or misplaced
    // call shows in a plain comparison.
    std::vector<std::string> seen;
    void Aim(Vec2 v) { seen.push_back("Aim " + ValueText(Value{v})); }
    void Place(Vec3 v) { seen.push_back("Place " + ValueText(Value{v})); }
};
// Registers the type under the name that the scene data uses in "type" and "component".
VANTREL_COMPONENT(VectorSink)

} // namespace

TEST(ScrollRect, bindings_pass_vectors_from_data_and_the_scroll_position_to_operations)
{
    TempProject project;
    // A single vector can stand directly in "argument", while "args" is a list of arguments, so
    // its one vector is a list within a list. A "dynamic" binding passes on the value of the event
    // itself, here the new scroll position.
    project.Scene("Main", R"([
        {"name": "Sink", "components": [{"type": "VectorSink"}]},
        {"name": "Scroll", "components": [{"type": "ScrollRect", "horizontal": false,
            "normalizedPosition": [0.5, 1], "onValueChanged": [
            {"target": "Sink", "component": "VectorSink", "operation": "Aim", "dynamic": true}]}]},
        {"name": "Go", "components": [{"type": "Button", "onClick": [
            {"target": "Sink", "component": "VectorSink", "operation": "Aim", "argument": [1, 2.5]},
            {"target": "Sink", "component": "VectorSink", "operation": "Place", "args": [[1, -2, 3e2]]},
            {"target": "Scroll", "component": "ScrollRect", "operation": "SetVerticalNormalizedPosition",
             "argument": 0.25}]}]}])");
    AppHarness app(project);
    app.Load("Main");
    auto* sink = app.Find("Sink")->GetComponent<VectorSink>();
    auto* scroll = app.Find("Scroll")->GetComponent<ScrollRect>();
    EXPECT_FALSE(scroll->horizontal);
    // The position comes straight from the data, as this scroll view has no content to work it out
    // from.
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0.5f, 1}));

    ASSERT_TRUE(app.Find("Go")->GetComponent<Button>()->Press());
    // The three bindings run in their listed order. The third sets only the vertical part, and the
    // scroll view's own event then reports (0.5, 0.25) within the same call. The exact list also
    // shows that loading the starting position raised no event.
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"Aim (1, 2.5)", "Place (1, -2, 300)", "Aim (0.5, 0.25)"}));

    // A copy writes the vectors back to data and reads them again; the position is already there,
    // so the scroll view stays quiet.
    sink->seen.clear();
    // The copy's bindings still lead to the same Sink and Scroll, so its calls arrive in the list
    // that was just cleared.
    GameObject* copy = app.engine->Instantiate(*app.Find("Go"));
    ASSERT_TRUE(copy->GetComponent<Button>()->Press());
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"Aim (1, 2.5)", "Place (1, -2, 300)"}));

    scroll->StopMovement();
    // Setting the position from code works on the horizontal axis too, although "horizontal" is
    // false; the vertical part keeps its 0.25.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(sink->seen.back(), "Aim (1, 0.25)");
}

TEST(ScrollRect, vector_arguments_that_are_not_two_or_three_numbers_are_data_errors)
{
    // The length of the list decides which vector is expected, whatever the operation takes: three
    // entries are checked as a 3D vector even though Aim wants a 2D one. The value 1e39 is a valid
    // JSON number but beyond the range of a float, so it is refused as well.
    struct Case {
        const char* argument;
        const char* message;
    } cases[] = {
        {R"([1, "2"])", "scenes/Bad.json: Go: Button.onClick: expected a list of 2 numbers"},
        {"[1, 2, null]", "scenes/Bad.json: Go: Button.onClick: expected a list of 3 numbers"},
        {"[1, 2, 3, 4]", "scenes/Bad.json: Go: Button.onClick: unsupported argument"},
        {"[1, 1e39]", "scenes/Bad.json: Go: Button.onClick: expected a list of 2 numbers"},
    };
    for (const auto& c : cases) {
        TempProject project;
        // The scene text is cut open at the argument so that each case can put its own in. Loading
        // must fail as a whole, with a message naming the file, the object and the event field.
        project.Scene("Bad", std::string(R"([{"name": "Sink", "components": [{"type": "VectorSink"}]},
            {"name": "Go", "components": [{"type": "Button", "onClick": [
            {"target": "Sink", "component": "VectorSink", "operation": "Aim", "argument": )") +
                                 c.argument + "}]}]}]");
        AppHarness app(project);
        auto r = app.engine->LoadSceneNow("Bad");
        ASSERT_FALSE(r.ok()) << c.argument;
        EXPECT_EQ(r.error().message, c.message);
    }
}

TEST(ScrollRect, vector_parameters_convert_from_vectors_and_texts_of_numbers)
{
    // Between vectors the third number is dropped or filled with 0. Text is stricter: it must hold
    // exactly as many numbers as the vector has, with nothing left over, though brackets, commas
    // and outer spaces are accepted. The error quotes the text as it was given, spaces included.
    struct Case {
        Value value;
        const char* vec2; // the ValueText of the 2D vector, or the error
        const char* vec3;
    } cases[] = {
        {Value{Vec2{1, 2}}, "(1, 2)", "(1, 2, 0)"},
        {Value{Vec3{1, 2, 3}}, "(1, 2)", "(1, 2, 3)"},
        {Value{std::string("1 2")}, "(1, 2)", "expected three numbers, got '1 2'"},
        {Value{std::string(" (0.5, -1) ")}, "(0.5, -1)", "expected three numbers, got ' (0.5, -1) '"},
        {Value{std::string("[1,2,3]")}, "expected two numbers, got '[1,2,3]'", "(1, 2, 3)"},
        {Value{std::string("1 two")}, "expected two numbers, got '1 two'", "expected three numbers, got '1 two'"},
        {Value{std::string("1 2x")}, "expected two numbers, got '1 2x'", "expected three numbers, got '1 2x'"},
        {Value{3}, "expected a 2D vector", "expected a 3D vector"},
        {Value{}, "expected a 2D vector", "expected a 3D vector"},
    };
    for (const auto& c : cases) {
        auto v2 = ArgConverter<Vec2>::From(c.value);
        auto v3 = ArgConverter<Vec3>::From(c.value);
        // Success and failure are both turned into text, so one column of the table can hold
        // either the vector or the error.
        EXPECT_EQ(v2 ? ValueText(Value{*v2}) : v2.error().message, c.vec2) << ValueText(c.value);
        EXPECT_EQ(v3 ? ValueText(Value{*v3}) : v3.error().message, c.vec3) << ValueText(c.value);
    }
}

// ---- Dragging and the content ---------------------------------------------------------------------

namespace {

// A vertical list 1000 high in a view 400 high, in the middle of the screen, its top at the view's.
class ScrollDragTest : public ::testing::Test {
protected:
    // The extra text is placed right after a property of the ScrollRect, so it must begin with a
    // comma. The list's centre at -300 plus half its height, 500, puts its top at 200, which is
    // also half the view's height.
    void Open(const std::string& extra = "")
    {
        project.Scene("Main", R"([
            {"name": "Sink", "components": [{"type": "VectorSink"}]},
            {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Canvas"}],
             "children": [{"name": "View", "rect": {"sizeDelta": [600, 400]},
               "components": [{"type": "Image"}, {"type": "ScrollRect", "content": "Canvas/View/List",
                 "horizontal": false)" + extra + R"(, "onValueChanged": [
                 {"target": "Sink", "component": "VectorSink", "operation": "Aim", "dynamic": true}]}],
               "children": [{"name": "List", "rect": {"anchoredPosition": [0, -300], "sizeDelta": [600, 1000]}}]}]}])");
        app = std::make_unique<AppHarness>(project);
        app->Load("Main");
        app->Frames(1);
        scroll = app->Find("Canvas/View")->GetComponent<ScrollRect>();
        list = &app->Find("Canvas/View/List")->transform();
        sink = app->Find("Sink")->GetComponent<VectorSink>();
    }
    // Press in the view, cross the drag threshold, then move by `by` and lift.
    void Drag(Vec2 by)
    {
        // The press is at the middle of the view. The first move of (8, 8) only starts the drag
        // and does not shift the content; what follows is measured from there. The later points
        // may lie outside the view, as the drag stays with it.
        Vec2 at{540, 960};
        auto& input = app->engine->input();
        input.QueueMouse(0, true, at);
        app->Frames(1);
        input.QueueMouseMove({at.x + 8, at.y + 8});
        app->Frames(1);
        EXPECT_TRUE(scroll->dragging());
        input.QueueMouseMove({at.x + 8 + by.x, at.y + 8 + by.y});
        app->Frames(1);
        input.QueueMouse(0, false, {at.x + 8 + by.x, at.y + 8 + by.y});
        app->Frames(1);
        EXPECT_FALSE(scroll->dragging());
    }

    // Members are destroyed in reverse order, so the application goes before the project it was
    // built on. The plain pointers below are set by Open and own nothing.
    TempProject project;
    std::unique_ptr<AppHarness> app;
    ScrollRect* scroll = nullptr;
    Transform* list = nullptr;
    VectorSink* sink = nullptr;
};

} // namespace

TEST_F(ScrollDragTest, a_drag_moves_the_content_on_its_axes_from_where_the_drag_began_and_reports_the_position)
{
    Open();
    // At the top: 600 of the 1000 are hidden below the view. Taken without an event at the start.
    EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 1}));
    EXPECT_TRUE(sink->seen.empty());

    // The content goes from -300 to -150, the full 150 without the 8 used to start the drag. The
    // sideways 50 is ignored because "horizontal" is false.
    Drag({50, 150});
    // Only the vertical axis moves, by the movement after the drag began.
    EXPECT_EQ(list->anchoredPosition(), (Vec2{0, -150}));
    // The position runs from 1 at y -300 to 0 at y 300, so y -150 gives (300 + 150) / 600 = 0.75.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"Aim (0, 0.75)"}));
    // Speed is per second: 150 within one frame of a sixtieth of a second. It is still there after
    // the pointer is lifted.
    EXPECT_FLOAT_EQ(scroll->velocity.y, 150 * 60.0f);

    // Moving the content by hand is noticed in the late step; setting the position moves it.
    list->SetAnchoredPosition({0, 300});
    app->Frames(1);
    EXPECT_EQ(sink->seen.back(), "Aim (0, 0)");
    // Half of the 600 hidden units puts the list at 300 - 300 = 0. The content moves within the
    // call, before the next frame, and the change is reported once.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(list->anchoredPosition(), (Vec2{0, 0}));
    app->Frames(1);
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"Aim (0, 0.75)", "Aim (0, 0)", "Aim (0, 0.5)"}));
}

TEST_F(ScrollDragTest, a_clamped_content_stops_at_its_edges_and_a_disabled_scroll_view_does_not_drag)
{
    Open(R"(, "movementType": 2)");
    // The list already stands at its top edge, so pulling it down to -500 is refused and it stays
    // at -300.
    Drag({0, -200});
    EXPECT_EQ(list->anchoredPosition(), (Vec2{0, -300}));
    // Unclamped, 900 would carry the list to 600; it stops at 300, where its lower edge meets the
    // view's and the position is 0.
    Drag({0, 900});
    EXPECT_EQ(list->anchoredPosition(), (Vec2{0, 300}));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);

    scroll->SetEnabled(false);
    auto& input = app->engine->input();
    input.QueueMouse(0, true, {540, 960});
    app->Frames(1);
    // A move of 260 is far past the drag threshold, so only the disabled state can keep the list
    // where it is.
    input.QueueMouseMove({540, 700});
    app->Frames(1);
    input.QueueMouse(0, false, {540, 700});
    app->Frames(1);
    EXPECT_EQ(list->anchoredPosition(), (Vec2{0, 300}));
}
