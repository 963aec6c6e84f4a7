// The stick puzzle through the pointer: sticks dragged into cells, exchanged with placed and tray
// sticks, let go over nothing, and the group's button once every cell holds a stick.

#include "activities/lessons/StickPuzzle.hpp"

#include "../support/ActivityFixture.hpp"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace testing_support::scene;
using engine::Vec2;
using engine::Vec3;

namespace {

// Two cells of one group above a tray of three sticks. Each cell is larger than a stick, so that a
// placed stick leaves a margin of its cell around it. The second cell is turned by a quarter.
Node StickContent()
{
    auto cell = [](const std::string& name, Vec2 at) {
        return Rect(name, at, {200, 120}).With(Component("Image")).With(Component("StickCell"));
    };
    auto stick = [](const std::string& name, Vec2 at) {
        return Rect(name, at, {160, 40}).With(Component("Image")).With(Component("StickItem"));
    };
    return Object("Sticks")
        .Set("rect", {{"sizeDelta", {1080, 1920}}})
        .With(Component("Canvas"))
        .With(Component("Lesson2_6").Set("stickGroups", {"Sticks/Board/Group"}))
        .Children({
            Rect("Board", {0, 300}, {100, 100})
                .Children({
                    Object("Group")
                        .With(Component("StickGroup")
                                  .Set("cells", {"Sticks/Board/Group/C1", "Sticks/Board/Group/C2"})
                                  .Set("btnAnimation", "Sticks/Board/Button"))
                        .Children({cell("C1", {-200, 0}), cell("C2", {200, 0}).Set("transform", {{"rotation", {0, 0, 90}}})}),
                    Rect("Button", {0, 300}, {100, 100}).Inactive().With(Component("Image")).With(Component("Button")),
                }),
            Rect("Tray", {0, -400}, {100, 100})
                .Children({stick("S1", {-300, 0}), stick("S2", {0, 0}), stick("S3", {300, 0})}),
        });
}

// Two turns are the same when they carry the x axis to the same direction (the turns here are about
// the view axis only).
Vec3 Heading(engine::Quat q) { return q * Vec3{1, 0, 0}; }

class StickPuzzleTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Open(Objects({StickContent()}));
    }
    // The sticks move between parents: found by name wherever they are.
    vantrel::StickItem& Stick(int k)
    {
        return *engine::GameObject::Find("S" + std::to_string(k))->GetComponent<vantrel::StickItem>();
    }
    vantrel::StickCell& Cell(int k) { return *On<vantrel::StickCell>("Sticks/Board/Group/C" + std::to_string(k)); }
    Vec2 At2(const vantrel::StickItem& s) const { return Pixel(s.transform()); }
    Vec2 CellCentre(int k) { return Pixel(Cell(k).transform()); }
    // Drops a stick on a cell's margin, beside where a placed stick would lie (the second cell is
    // turned, and its stick with it).
    void Place(int stick, int cell) { Drag(At2(Stick(stick)), CellCentre(cell) + (cell == 1 ? Vec2{0, 45} : Vec2{45, 0})); }
    bool ButtonShown() { return Shown("Sticks/Board/Button"); }
};

} // namespace

TEST_F(StickPuzzleTest, a_tray_stick_dropped_on_a_cell_takes_the_cell_s_pose_and_parent)
{
    vantrel::StickItem& s1 = Stick(1);
    Place(1, 2);
    EXPECT_EQ(s1.transform().parent(), &Cell(2).transform());
    EXPECT_EQ(s1.transform().position(), Cell(2).transform().position());
    EXPECT_EQ(Heading(s1.transform().rotation()), Heading(Cell(2).transform().rotation())) << "the turned cell turns the stick";
    EXPECT_EQ(s1.cell.Get(), &Cell(2));
    EXPECT_EQ(Cell(2).item.Get(), &s1);
    EXPECT_EQ(s1.dragItem.Get(), nullptr);
    EXPECT_EQ(s1.enterCell.Get(), nullptr);
    EXPECT_EQ(vantrel::StickItem::instance.Get(), &s1) << "the last dragged stick stays the instance";
}

TEST_F(StickPuzzleTest, a_placed_stick_let_go_over_nothing_lies_over_its_cell_again_and_stays_placed)
{
    vantrel::StickItem& s1 = Stick(1);
    Place(1, 1);
    Vec3 before = s1.transform().position();
    Drag(At2(s1), {100, 1700});
    EXPECT_EQ(s1.transform().position(), before);
    EXPECT_EQ(s1.cell.Get(), &Cell(1));
    EXPECT_EQ(Cell(1).item.Get(), &s1);
    EXPECT_EQ(s1.transform().parent(), &At("Sticks/Tray")->transform()) << "back under its tray, over its cell";
}

TEST_F(StickPuzzleTest, a_stick_dropped_on_a_placed_stick_exchanges_places_with_it)
{
    struct Case {
        const char* what;
        bool draggedPlaced;
    } cases[] = {{"two placed sticks", true}, {"a tray stick on a placed stick", false}};
    for (const auto& c : cases) {
        // Each case on a fresh puzzle.
        TearDown();
        SetUp();
        vantrel::StickItem& s1 = Stick(1);
        vantrel::StickItem& s2 = Stick(2);
        Place(2, 2);
        if (c.draggedPlaced)
            Place(1, 1);
        Vec3 start = s1.transform().position();
        engine::Quat startTurn = s1.transform().rotation();
        engine::Transform* startParent = s1.transform().parent();
        // Onto the placed stick itself, which lies inside the cell: the drop is on the stick.
        Drag(At2(s1), At2(s2));
        EXPECT_EQ(s1.cell.Get(), &Cell(2)) << c.what;
        EXPECT_EQ(Cell(2).item.Get(), &s1) << c.what;
        EXPECT_EQ(s1.transform().parent(), &Cell(2).transform()) << c.what;
        EXPECT_EQ(s1.transform().position(), Cell(2).transform().position()) << c.what;
        EXPECT_EQ(Heading(s1.transform().rotation()), Heading(Cell(2).transform().rotation())) << c.what;
        EXPECT_EQ(s2.transform().position(), start) << c.what;
        EXPECT_EQ(Heading(s2.transform().rotation()), Heading(startTurn)) << c.what;
        EXPECT_EQ(s2.transform().parent(), startParent) << c.what;
        if (c.draggedPlaced) {
            EXPECT_EQ(s2.cell.Get(), &Cell(1)) << c.what;
            EXPECT_EQ(Cell(1).item.Get(), &s2) << c.what;
        } else {
            EXPECT_EQ(s2.cell.Get(), nullptr) << c.what;
        }
    }
}

TEST_F(StickPuzzleTest, a_tray_stick_dropped_on_a_tray_stick_exchanges_positions_only)
{
    vantrel::StickItem& s1 = Stick(1);
    vantrel::StickItem& s3 = Stick(3);
    Vec3 one = s1.transform().position(), three = s3.transform().position();
    Drag(At2(s1), At2(s3));
    EXPECT_EQ(s1.transform().position(), three);
    EXPECT_EQ(s3.transform().position(), one);
    EXPECT_EQ(s1.cell.Get(), nullptr);
    EXPECT_EQ(s3.cell.Get(), nullptr);
    EXPECT_EQ(Cell(1).item.Get(), nullptr);
    EXPECT_EQ(Cell(2).item.Get(), nullptr);
}

TEST_F(StickPuzzleTest, a_stick_moved_off_a_placed_stick_onto_its_cell_s_margin_is_let_go_over_nothing)
{
    vantrel::StickItem& s1 = Stick(1);
    vantrel::StickItem& s2 = Stick(2);
    Place(1, 1);
    Vec3 start = s2.transform().position();
    // Over the placed stick, then off it onto the margin of its cell: the cell is not entered again.
    Drag({At2(s2), At2(s1), CellCentre(1) + Vec2{0, 45}});
    EXPECT_EQ(s2.transform().position(), start);
    EXPECT_EQ(s2.cell.Get(), nullptr);
    EXPECT_EQ(Cell(1).item.Get(), &s1);
    EXPECT_EQ(s1.cell.Get(), &Cell(1));
}

TEST_F(StickPuzzleTest, the_last_stick_placed_shows_the_group_s_button_which_then_stays)
{
    Place(1, 1);
    EXPECT_FALSE(ButtonShown());
    Place(2, 2);
    EXPECT_TRUE(ButtonShown());
    // A placed stick dropped on the other cell's margin overwrites that cell's record and empties its
    // own cell; the group is no longer full, and the button stays.
    Place(1, 2);
    EXPECT_EQ(Cell(1).item.Get(), nullptr);
    EXPECT_EQ(Cell(2).item.Get(), &Stick(1));
    EXPECT_EQ(Stick(2).cell.Get(), &Cell(2)) << "the overwritten stick keeps its own link";
    EXPECT_FALSE(On<vantrel::StickGroup>("Sticks/Board/Group")->CheckComplete());
    EXPECT_TRUE(ButtonShown());
}
