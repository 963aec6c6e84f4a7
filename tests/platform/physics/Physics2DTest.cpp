// 2D volumes: enter, stay and exit in the screen's plane, boxes that only share an edge, turned
// boxes, tags, and the 2D reports coming after the 3D ones in a step.

#include "platform/physics/physics2d.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/colliders.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

// Writes "<object>.<hook> <other object>/<other's tag>" for each report it hears.
class Notes2D : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override { Note("Enter2D", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("Stay2D", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("Exit2D", other); }
    // The 3D hook writes no tag and no "2D", so its lines can be told from the 2D ones in the same
    // journal. There is no 3D stay or exit hook here, so those reports leave no line.
    void OnTriggerEnter(Collider& other) override { journal.push_back(gameObject().name + ".Enter " + other.gameObject().name); }
    void Note(const char* hook, Collider2D& other)
    {
        journal.push_back(gameObject().name + "." + hook + " " + other.gameObject().name + "/" + other.gameObject().tag);
    }
};

class Physics2DTest : public SteppedEngineTest {
protected:
    Physics2DTest() : SteppedEngineTest(0.02) {}

    // The object gets its tag, place, collider and notes before Adopt takes ownership, so the
    // engine first sees it complete. The returned pointer does not own the object. The order of
    // Box calls matters, because the tests expect the object made first to hear each report first.
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger, const std::string& tag = "Untagged")
    {
        auto object = std::make_unique<GameObject>(name);
        object->tag = tag;
        object->transform().SetLocalPosition({at.x, at.y, 0});
        auto* box = object->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        object->AddComponent<Notes2D>();
        return engine.Adopt(std::move(object));
    }
};

} // namespace

TEST_F(Physics2DTest, a_square_moving_over_a_cell_enters_stays_every_step_and_exits_when_it_leaves)
{
    // The cell covers x from 450 to 550, while the square starts at 750 to 850, so the first frame
    // must stay silent.
    Box("Cell", {500, 500}, {100, 100}, true, "BlockCell");
    GameObject* square = Box("Square", {800, 500}, {100, 100}, false);
    EXPECT_EQ(Frame(), Journal{});
    // At x = 540 the square covers 490 to 590 and overlaps the cell by 60. The step that finds a
    // new contact reports both its enter and its first stay.
    square->transform().SetLocalPosition({540, 510, 0});
    EXPECT_EQ(Frame(), (Journal{"Cell.Enter2D Square/Untagged", "Square.Enter2D Cell/BlockCell",
                                "Cell.Stay2D Square/Untagged", "Square.Stay2D Cell/BlockCell"}));
    EXPECT_EQ(Frame(), (Journal{"Cell.Stay2D Square/Untagged", "Square.Stay2D Cell/BlockCell"}));
    // The square now starts at x = 650, 100 beyond the cell's right edge. The step reports the
    // exit without a last stay.
    square->transform().SetLocalPosition({700, 510, 0});
    EXPECT_EQ(Frame(), (Journal{"Cell.Exit2D Square/Untagged", "Square.Exit2D Cell/BlockCell"}));
    EXPECT_EQ(Frame(), Journal{});
}

TEST_F(Physics2DTest, boxes_that_only_share_an_edge_or_a_corner_do_not_touch)
{
    GameObject* cell = Box("Cell", {500, 500}, {100, 100}, true);
    GameObject* square = Box("Square", {0, 0}, {100, 100}, false);
    // The cell covers 450 to 550 on both axes, so a square at x = 600 starts exactly on its edge
    // and one at 599.5 overlaps by half a pixel. The last two rows need a check that forgives the
    // tiny error a turn leaves in the extent, and the half-pixel row limits how much it may
    // forgive.
    struct Case {
        Vec2 at;
        float turn;
        bool touching;
        const char* what;
    } cases[] = {
        {{600, 500}, 0, false, "the right edges meet"},
        {{500, 400}, 0, false, "the bottom edges meet"},
        {{600, 600}, 0, false, "the corners meet"},
        {{599.5f, 500}, 0, true, "half a pixel over the edge"},
        {{601, 500}, 0, false, "a pixel apart"},
        {{500, 500}, 0, true, "one on the other"},
        {{575, 500}, 90, true, "a turned box over the edge"},
        {{600.00003f, 500}, -90, false, "a turned box meeting the edge but for the turn's rounding"},
        {{599.99997f, 500}, -90, false, "a turned box reaching over the edge by the turn's rounding"},
    };
    for (const auto& c : cases) {
        // Both position and turn are set for each case, so none inherits a pose from the case
        // before it. The frame then runs before Touching is asked.
        square->transform().SetLocalPosition({c.at.x, c.at.y, 0});
        square->transform().SetLocalRotation(Quat::Euler({0, 0, c.turn}));
        Frame();
        EXPECT_EQ(engine.physics2D().Touching(*cell->GetComponent<Collider2D>(), *square->GetComponent<Collider2D>()),
                  c.touching)
            << c.what;
    }
}

TEST_F(Physics2DTest, a_quarter_turn_swaps_a_long_box_s_extent)
{
    GameObject* cell = Box("Cell", {500, 500}, {100, 100}, true);
    // A stick four cells long lying across: turned, it reaches the cell two cells above its centre.
    GameObject* stick = Box("Stick", {500, 700}, {400, 100}, false);
    Frame();
    auto touching = [&] {
        return engine.physics2D().Touching(*cell->GetComponent<Collider2D>(), *stick->GetComponent<Collider2D>());
    };
    EXPECT_FALSE(touching());
    stick->transform().SetLocalRotation(Quat::Euler({0, 0, -90}));
    Frame();
    EXPECT_TRUE(touching());
}

TEST_F(Physics2DTest, solid_boxes_do_not_report_and_a_disabled_box_exits_at_the_next_step)
{
    Box("Solid", {500, 500}, {100, 100}, false);
    // The two solid boxes overlap by 80 in x and still report nothing, since neither is a trigger.
    GameObject* other = Box("Other", {520, 500}, {100, 100}, false);
    EXPECT_EQ(Frame(), Journal{});
    GameObject* zone = Box("Zone", {520, 500}, {100, 100}, true);
    // Two pairs, each with an enter and a stay, each heard by both sides, make 2 x 2 x 2 = 8. The
    // pair of solid boxes adds none.
    EXPECT_EQ(Frame().size(), 8u) << "the zone's enters and stays with both solid boxes";
    // Only the collider is switched off. The zone's object stays active, so it still hears its own
    // exits.
    zone->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Frame(), (Journal{"Solid.Exit2D Zone/Untagged", "Zone.Exit2D Solid/Untagged",
                                "Other.Exit2D Zone/Untagged", "Zone.Exit2D Other/Untagged"}));
    (void)other;
}

TEST_F(Physics2DTest, the_2d_reports_of_a_step_come_after_its_3d_trigger_reports)
{
    GameObject* a = Box("A", {500, 500}, {100, 100}, true);
    GameObject* b = Box("B", {520, 500}, {100, 100}, false);
    a->AddComponent<BoxCollider>()->isTrigger = true;
    // B's centre lies 20 from A's, so unit boxes would miss each other. At 100 wide, B's box
    // covers x from 470 to 570 and takes in A's small one at 500.
    b->AddComponent<BoxCollider>()->size = {100, 100, 1};
    Journal frame = Frame();
    // The lines below index the journal, so a short frame has to end the test here. Later stays
    // are left unchecked, as only the order of the first three lines matters.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame[0], "A.Enter B");
    EXPECT_EQ(frame[1], "B.Enter A");
    EXPECT_EQ(frame[2], "A.Enter2D B/Untagged");
}
