// The UI's pointer: the hit test in drawing order, canvas groups, raycast targets, and the press,
// click, enter, exit and drag events with their bubbling.

#include "platform/ui/pointer.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

// Appends "object.event" to the shared journal, so one ordered list shows which object heard an
// event and in what order across objects.
void Note(const Component& c, const std::string& what) { journal.push_back(c.gameObject().name + "." + what); }

class ClickRecorder : public Component, public PointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Note(*this, "Click"); }
};

// Press and release share a recorder that takes no clicks, so a test can give the press to one
// object and the click to another.
class PressRecorder : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override { Note(*this, "Down"); }
    void OnPointerUp(PointerEventData&) override { Note(*this, "Up"); }
};

class HoverRecorder : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note(*this, "Enter"); }
    void OnPointerExit(PointerEventData&) override { Note(*this, "Exit"); }
};

class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { Note(*this, "BeginDrag"); }
    // Only the x part of the movement is written, cut to a whole number, so a drag meant to be
    // checked here has to run sideways. The number is the step since the last frame, not the
    // distance from the press.
    void OnDrag(PointerEventData& data) override { Note(*this, "Drag " + std::to_string(int(data.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note(*this, "EndDrag"); }
};

class PointerTest : public CoreTest {
protected:
    // An overlay canvas the size of the default screen: its local origin is the screen's centre.
    GameObject* AddCanvas(const std::string& name, int sortingOrder = 0)
    {
        // Between canvases of equal sorting order the one created later lies on top, so the order
        // of these calls in a test is part of its setup.
        auto* object = engine.CreateGameObject(name);
        object->transform().isRect = true;
        object->transform().sizeDelta = {1080, 1920};
        object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return object;
    }
    // A rectangle centred at `centre` (in the parent's space) with an image unless told otherwise.
    GameObject* AddRect(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, bool image = true)
    {
        auto* object = engine.CreateGameObject(name, &parent->transform());
        object->transform().isRect = true;
        object->transform().sizeDelta = size;
        object->transform().SetLocalPosition({centre.x, centre.y, 0});
        // Without an image the object has no graphic, so a ray finds it only if another component
        // makes it a target, as a Button does.
        if (image)
            object->AddComponent<Image>();
        return object;
    }
    // Keeps the order of UiRaycastAll, topmost first, so comparing the lists checks the drawing
    // order as well as the hits.
    std::vector<std::string> HitNames(Vec2 point)
    {
        std::vector<std::string> names;
        for (auto* o : UiRaycastAll(point))
            names.push_back(o->name);
        return names;
    }
    // Down, Up and Move only queue input. The events are heard in the next Step, so a gesture
    // spread over several frames needs a Step after each part.
    void Down(Vec2 at) { engine.input().QueueMouse(0, true, at); }
    void Up(Vec2 at) { engine.input().QueueMouse(0, false, at); }
    void Move(Vec2 to) { engine.input().QueueMouseMove(to); }
    // A fatal assertion leaves only the function it stands in: a failed step is reported, but the
    // calling test runs on.
    void Step() { ASSERT_TRUE(engine.Step().ok()); }
    // Press and release are queued together and handled in one frame, so a click must not depend
    // on a frame passing between them.
    void Tap(Vec2 at)
    {
        Down(at);
        Up(at);
        Step();
    }

    // Half of 1080 x 1920. A rectangle centred at local (x, y) directly under a canvas has its
    // centre at pixel (540 + x, 960 + y).
    static constexpr Vec2 kCentre{540, 960};
    Engine engine;
};

} // namespace

TEST_F(PointerTest, the_hit_test_runs_by_canvas_sorting_order_then_hierarchy_topmost_first)
{
    // The canvas with the higher sorting order is created first on purpose: creation order alone
    // would put Popup at the bottom.
    auto* top = AddCanvas("Top", 1);
    AddRect("Popup", top, {0, 0}, {100, 100});
    auto* main = AddCanvas("Main");
    auto* panel = AddRect("Panel", main, {0, 0}, {600, 600});
    AddRect("Icon", panel, {0, 0}, {50, 50});
    AddRect("Later", main, {0, 0}, {200, 200});
    auto* equal = AddCanvas("Equal");
    AddRect("Badge", equal, {0, 0}, {20, 20});
    // Popup wins by sorting order 1. Badge follows because its canvas comes after Main at the same
    // order 0. Within Main a later sibling covers an earlier one with its children, and a child
    // covers its parent.
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Popup", "Badge", "Later", "Icon", "Panel"}));
    // Panel spans x from 240 to 840. Pixel 790 is inside it but outside Later (440 to 640), and
    // 841 is just past its edge.
    EXPECT_EQ(HitNames({540 + 250, 960}), (std::vector<std::string>{"Panel"}));
    EXPECT_EQ(HitNames({540 + 301, 960}), (std::vector<std::string>{}));
    // Disabling the Canvas component and deactivating the whole object both take the content below
    // out of the hit test.
    top->GetComponent<Canvas>()->SetEnabled(false);
    equal->SetActive(false);
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Later", "Icon", "Panel"}));
    ASSERT_TRUE(UiScreenRect(*panel));
    // The rectangle is given by its lower left corner: 540 - 300 = 240 and 960 - 300 = 660.
    EXPECT_EQ(UiScreenRect(*panel)->x, 240);
    EXPECT_EQ(UiScreenRect(*panel)->y, 660);
}

TEST_F(PointerTest, rays_pass_groups_that_do_not_block_and_graphics_that_are_not_targets)
{
    auto* canvas = AddCanvas("Canvas");
    auto* button = AddRect("Button", canvas, {0, 0}, {200, 100}, false);
    button->AddComponent<Button>();
    auto* group = AddRect("Group", canvas, {0, 0}, {400, 400}, false);
    auto* canvasGroup = group->AddComponent<CanvasGroup>();
    AddRect("Veil", group, {0, 0}, {400, 400});
    auto* caption = AddRect("Caption", canvas, {0, 0}, {300, 50}, false);
    // The caption is the last sibling and lies over everything at the centre, so it would head the
    // list if its text were a target.
    caption->AddComponent<Text>()->raycastTarget = false;
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Veil", "Button"}));
    canvasGroup->blocksRaycasts = false;
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Button"})) << "a button without a graphic is its own target";
    // Asked about the veil, the function gives the object holding the group that lets the ray
    // through, not the veil itself.
    EXPECT_EQ(RayPassingGroup(*engine.Find("Veil")), group);
    canvasGroup->SetEnabled(false);
    EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Veil", "Button"})) << "a disabled group does nothing";
}

TEST_F(PointerTest, a_tap_clicks_the_button_under_it_unless_it_is_not_interactable)
{
    auto* canvas = AddCanvas("Canvas");
    auto* object = AddRect("Send", canvas, {0, 0}, {200, 100});
    auto* button = object->AddComponent<Button>();
    // The label covers the middle of the button, so a tap at the centre hits the text first and
    // has to bubble up to its parent.
    AddRect("Label", object, {0, 0}, {100, 40}, false)->AddComponent<Text>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1) << "the label's hit bubbles to the button";
    button->interactable = false;
    Tap(kCentre);
    // The button is made usable again before the group is switched off, so the next tap can be
    // stopped by the group on the canvas alone. The single check after it covers both taps.
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Down(kCentre);
    Step();
    // The button spans x from 440 to 640, so 900 is well outside it.
    Move({900, 960});
    Step();
    Up({900, 960});
    Step();
    EXPECT_EQ(clicks, 1) << "released away from the button";
    Down({900, 960});
    Step();
    Move(kCentre);
    Step();
    Up(kCentre);
    Step();
    EXPECT_EQ(clicks, 1) << "pressed away from the button";
    // Pixel (639, 1009) lies one inside the button's corner at (640, 1010) and outside the label,
    // so here the button's own image takes the hit.
    Tap({540 + 99, 960 + 49});
    EXPECT_EQ(clicks, 2) << "inside the corner";
}

TEST_F(PointerTest, events_bubble_to_the_nearest_parent_with_a_handler_of_their_kind)
{
    auto* canvas = AddCanvas("Canvas");
    auto* card = AddRect("Card", canvas, {0, 0}, {400, 400});
    card->AddComponent<ClickRecorder>();
    card->AddComponent<PressRecorder>();
    auto* row = AddRect("Row", card, {0, 0}, {300, 100});
    // A disabled handler nearer to the hit than the card: the search for a click handler must pass
    // over it.
    row->AddComponent<ClickRecorder>()->SetEnabled(false);
    AddRect("Icon", row, {0, 0}, {50, 50});
    Tap(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.Down", "Card.Up", "Card.Click"}))
        << "a disabled handler does not take the event";
    journal.clear();
    // Now the press goes to Card, as Row has no press handler, while the click handler nearest to
    // the hit is Row's. The two differ, so nobody gets a click.
    row->GetComponent<ClickRecorder>()->SetEnabled(true);
    Tap(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Card.Down", "Card.Up"}))
        << "the press stays with the card, so the row's click does not match it";
    journal.clear();
    // With its own press handler Row takes both press and click, the two match again, and the
    // click is heard.
    row->AddComponent<PressRecorder>();
    Tap(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Row.Down", "Row.Up", "Row.Click"}));
}

TEST_F(PointerTest, enter_and_exit_follow_the_pointer_through_nested_objects)
{
    auto* canvas = AddCanvas("Canvas");
    auto* panel = AddRect("Panel", canvas, {0, 0}, {400, 400});
    panel->AddComponent<HoverRecorder>();
    auto* item = AddRect("Item", panel, {0, 0}, {100, 100});
    item->AddComponent<HoverRecorder>();
    AddRect("Other", canvas, {400, 0}, {100, 100})->AddComponent<HoverRecorder>();
    Step();
    EXPECT_TRUE(journal.empty()) << "no pointer yet";
    // The moves build on each other: each starts where the one before ended, so their order
    // matters. Panel covers x from 340 to 740, Item 490 to 590 and Other 890 to 990. Entering runs
    // from the outer object to the inner one, and moving from Item onto Panel's bare area is no
    // new entry for Panel.
    struct Case {
        Vec2 to;
        std::vector<std::string> events;
    } moves[] = {
        {kCentre, {"Panel.Enter", "Item.Enter"}},
        {{540 + 5, 960}, {}},
        {{540 + 150, 960}, {"Item.Exit"}},
        {{540 + 400, 960}, {"Panel.Exit", "Other.Enter"}},
        {{10, 10}, {"Other.Exit"}},
        {kCentre, {"Panel.Enter", "Item.Enter"}},
    };
    for (const auto& m : moves) {
        journal.clear();
        Move(m.to);
        Step();
        EXPECT_EQ(journal, m.events) << m.to.x;
    }
    journal.clear();
    // The last move left the pointer over Item, so the object vanishes while it is entered and
    // without any movement of the pointer.
    item->SetActive(false);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{})) << "an object that went away hears no exit";
    Move({540 + 150, 960});
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{})) << "the panel is still entered";
}

TEST_F(PointerTest, a_panel_turned_by_a_quarter_is_hit_where_it_lies_turned)
{
    auto* canvas = AddCanvas("Canvas");
    // A stick 400 wide and 100 high, turned by -90 degrees: it now stands 100 wide and 400 high.
    auto* stick = AddRect("Stick", canvas, {0, 0}, {400, 100});
    stick->transform().SetLocalRotation(Quat::Euler({0, 0, -90}));
    // Its child at its local right end lies below the centre once turned clockwise.
    AddRect("End", stick, {150, 0}, {100, 100});
    Step();
    // The second point would hit the unturned stick, which reached 200 to each side, but the
    // turned one reaches only 50. The last two points differ only in the sign of 150, which shows
    // that End went below the centre and not above it.
    struct Case {
        Vec2 at;
        std::vector<std::string> hits;
    } cases[] = {
        {{540, 960 + 180}, {"Stick"}},
        {{540 + 180, 960}, {}},
        {{540, 960 - 150}, {"End", "Stick"}},
        {{540, 960 + 150}, {"Stick"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitNames(c.at), c.hits) << c.at.x << "," << c.at.y;
    // The result is the upright box around the turned shape, so width and height have changed
    // places. The rotation goes through floating point, hence the tolerance.
    auto rect = UiScreenRect(*stick);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->width, 100, 1e-3);
    EXPECT_NEAR(rect->height, 400, 1e-3);
}

TEST_F(PointerTest, a_drag_begins_past_the_threshold_and_takes_the_press_from_another_object)
{
    auto* canvas = AddCanvas("Canvas");
    auto* list = AddRect("List", canvas, {0, 0}, {600, 600});
    list->AddComponent<DragRecorder>();
    auto* entry = AddRect("Entry", list, {0, 0}, {200, 100});
    // Entry takes press and click but no drags, so the drag has to be found on its parent while
    // the press is held by the child.
    entry->AddComponent<PressRecorder>();
    entry->AddComponent<ClickRecorder>();
    Down(kCentre);
    Step();
    Move({540 + 6, 960});
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Entry.Down"})) << "still within the threshold";
    Move({540 + 16, 960});
    Step();
    Move({540 + 40, 960});
    Step();
    Step();
    Up({540 + 40, 960});
    Step();
    // The drags count from frame to frame: 16 - 6 = 10, then 40 - 16 = 24. Entry hears its release
    // when the drag begins, so lifting the pointer brings only the end of the drag.
    EXPECT_EQ(journal, (std::vector<std::string>{"Entry.Down", "List.BeginDrag", "Entry.Up", "List.Drag 10",
                                                 "List.Drag 24", "List.EndDrag"}))
        << "no drag without movement, no click after a drag, and the entry's release came with the drag";
}

TEST_F(PointerTest, a_hold_button_hears_its_press_at_once_and_one_release_however_the_pointer_leaves_it)
{
    auto* canvas = AddCanvas("Canvas");
    auto* hold = AddRect("Hold", canvas, {0, 0}, {200, 100})->AddComponent<EventTrigger>();
    // A second hold button inside a list that takes drags.
    auto* list = AddRect("List", canvas, {0, -500}, {600, 300});
    list->AddComponent<DragRecorder>();
    auto* inList = AddRect("InList", list, {0, 0}, {200, 100})->AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    hold->onPointerDown.AddListener([&](const Value&) { heard.push_back("down"); });
    hold->onPointerUp.AddListener([&](const Value&) { heard.push_back("up"); });
    inList->onPointerDown.AddListener([&](const Value&) { heard.push_back("list down"); });
    inList->onPointerUp.AddListener([&](const Value&) { heard.push_back("list up"); });

    // Held for frames, released where it was pressed.
    Down(kCentre);
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"down"}) << "the press is heard in its own frame";
    Step();
    Step();
    EXPECT_EQ(heard.size(), 1u) << "holding adds nothing";
    Up(kCentre);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    // Pressed, moved off the button and let go elsewhere: the release still reaches it.
    heard.clear();
    Down(kCentre);
    Step();
    Move({900, 1800});
    Step();
    Up({900, 1800});
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));

    // A press elsewhere that is let go over the button is no press of the button.
    heard.clear();
    Down({900, 1800});
    Step();
    Move(kCentre);
    Step();
    Up(kCentre);
    Step();
    EXPECT_TRUE(heard.empty());

    // A drag of the list that holds the button ends the press as the drag begins, once.
    const Vec2 inListCentre{540, 460};
    Down(inListCentre);
    Step();
    // Moving up by 40 reaches y 500, still inside InList (410 to 510), so it is the drag that ends
    // the press and not the pointer leaving the button.
    Move(inListCentre + Vec2{0, 40});
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"list down", "list up"}));
    Up(inListCentre + Vec2{0, 40});
    Step();
    // Lifting the pointer after the drag must not send a second release.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PointerTest, a_hold_button_is_allowed_in_content_and_binds_its_press_and_release_by_name)
{
    const TypeInfo* type = Registry::Instance().Find("EventTrigger");
    ASSERT_NE(type, nullptr);
    // Scene data binds events by field name, so renaming one of these fields would break content
    // that uses it.
    EXPECT_NE(type->FindField("onPointerDown"), nullptr);
    EXPECT_NE(type->FindField("onPointerUp"), nullptr);
    EXPECT_TRUE(AllowedInBundles(*type));
    EXPECT_TRUE(AllowedInBundles(*Registry::Instance().Find("Scrollbar")));
}
