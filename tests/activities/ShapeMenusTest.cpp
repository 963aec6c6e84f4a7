// The shape and animation menus: which shape each operation shows, the way back to the kept
// sub-menu, the top menu canvas, which rotation request each operation raises, and the reset
// requested by the AR screen's close.
#include "activities/lessons/ScriptSelectAnim.hpp"
#include "activities/lessons/ScriptSelectButton.hpp"
#include "activities/lessons/ShapeViewers.hpp"

#include "../support/ActivityFixture.hpp"

using testing_support::scene::Json;
using testing_support::scene::Obj;
using testing_support::scene::Paths;
using vantrel::ScriptResetAnimrotate;
using vantrel::ScriptResetRotation;
using vantrel::ScriptSelectAnim;
using vantrel::ScriptSelectButton;

namespace {

// Takes a first number and a count, whereas Paths takes the first and the last number.
// Named("Shape", 0, 25) and Paths(..., 0, 24) therefore both cover Shape0 to Shape24, and the two
// must be changed together.
Json Named(const std::string& prefix, int from, int count)
{
    Json list = Json::array();
    for (int i = from; i < from + count; ++i)
        list.push_back(Obj(prefix + std::to_string(i)));
    return list;
}

// Both menus beside the AR screen's top menu canvas.
Json MenusScene()
{
    // CheckChoi has ten entries so that a group number from 1 to 9 indexes it directly: group 4 is
    // CheckChoi[4]. BTNClearlock is not set here, because the component finds CanvasTop itself,
    // which the first test checks.
    Json shapes = {
        {"type", "ScriptSelectButton"},     {"PanelShowObj", "Shapes/Panel"},
        {"Choi", Paths("Shapes/CanvasAnim/Sub", 1, 9)}, {"Shape", Paths("Shapes/Panel/Shape", 0, 24)},
        {"CloseBTN", "Shapes/Close"},       {"CanvasChoi", "Shapes/CanvasChoi"},
        {"CanvasAnim", "Shapes/CanvasAnim"}, {"CheckChoi", Json::array({false, false, false, false, false, false,
                                                                          false, false, false, false})},
    };
    // Choi means different things in the two menus: here the nine choices inside the panel, above
    // the nine sub-menus inside CanvasAnim.
    Json anims = {
        {"type", "ScriptSelectAnim"}, {"PanelShowObj", "Anims/Panel"}, {"Choi", Paths("Anims/Panel/Choice", 1, 9)},
        {"CloseBTN", "Anims/Close"},  {"CanvasChoi", "Anims/CanvasChoi"},
    };
    return Json::array({Obj("CanvasTop", {{{"type", "Canvas"}}}),
                        Obj("Shapes", {shapes},
                            {Obj("Panel", {}, Named("Shape", 0, 25)), Obj("Close"), Obj("CanvasChoi"),
                             Obj("CanvasAnim", {}, Named("Sub", 1, 9))}),
                        Obj("Anims", {anims},
                            {Obj("Panel", {}, Named("Choice", 1, 9)), Obj("Close"), Obj("CanvasChoi")})});
}

class MenusTest : public testing_support::ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Load(MenusScene());
        // The request flags are static and outlive a scene, so a value left by an earlier test or
        // raised during the load would otherwise leak into the checks.
        ScriptResetRotation::CheckResetRotate = false;
        ScriptResetAnimrotate::CheckResetRotate = false;
    }
    ScriptSelectButton& Shapes() { return Get<ScriptSelectButton>("Shapes"); }
    ScriptSelectAnim& Anims() { return Get<ScriptSelectAnim>("Anims"); }
    // The shapes shown, by slot.
    std::vector<int> ShownShapes()
    {
        // Reads each shape's own active flag and not whether it can be seen, so a shape left on
        // inside a hidden panel is still reported.
        std::vector<int> shown;
        for (int slot = 0; slot < 25; ++slot)
            if (At("Shapes/Panel/Shape" + std::to_string(slot))->activeSelf())
                shown.push_back(slot);
        return shown;
    }
    std::vector<int> ShownSubMenus()
    {
        std::vector<int> shown;
        for (int group = 1; group <= 9; ++group)
            if (At("Shapes/CanvasAnim/Sub" + std::to_string(group))->activeSelf())
                shown.push_back(group);
        return shown;
    }
};

} // namespace

TEST_F(MenusTest, the_shape_menu_starts_in_its_main_menu_with_everything_else_hidden)
{
    EXPECT_TRUE(Shown("Shapes/CanvasChoi"));
    EXPECT_FALSE(Shown("Shapes/CanvasAnim"));
    EXPECT_FALSE(Shown("Shapes/Panel"));
    EXPECT_FALSE(Shown("Shapes/Close"));
    EXPECT_TRUE(ShownShapes().empty());
    EXPECT_TRUE(ShownSubMenus().empty());
    EXPECT_TRUE(Shown("CanvasTop"));
    // Compares pointers, so the canvas found must be the very object in the scene.
    EXPECT_EQ(Shapes().BTNClearlock.Get(), At("CanvasTop"));
}

TEST_F(MenusTest, each_shape_operation_shows_slot_three_n_minus_one_plus_its_letter)
{
    const char* letters = "ABC";
    for (int group = 1; group <= 9; ++group) {
        // Groups 1 to 8 have three shapes each and group 9 has one, which gives 8 * 3 + 1 = 25
        // slots.
        for (int letter = 0; letter < (group < 9 ? 3 : 1); ++letter) {
            Call(Shapes(), "ShowChoi" + std::to_string(group));
            EXPECT_EQ(ShownSubMenus(), std::vector<int>{group});
            // Cleared after the sub-menu is opened, so that the request seen below can come from
            // the shape operation alone.
            ScriptResetRotation::CheckResetRotate = false;
            const std::string op = "Anim" + std::to_string(group) + letters[letter];
            Call(Shapes(), op);
            // For Anim4B the group is 4 and the letter index is 1, so the slot is 3 * 3 + 1 = 10.
            // Comparing the whole list also proves that no second shape is on.
            EXPECT_EQ(ShownShapes(), std::vector<int>{3 * (group - 1) + letter}) << op;
            EXPECT_TRUE(ScriptResetRotation::CheckResetRotate) << op;
            EXPECT_FALSE(Shown("CanvasTop")) << op;
            EXPECT_FALSE(Shown("Shapes/CanvasAnim")) << op;
            EXPECT_TRUE(Shown("Shapes/Panel")) << op;
            EXPECT_TRUE(Shown("Shapes/Close")) << op;
            // Closing hides the open sub-menu. Without it the next group would open beside this
            // one, and the check for a single sub-menu would fail.
            Call(Shapes(), "close");
        }
    }
    // Group 9 has one shape only.
    EXPECT_EQ(engine::CallOperation(Shapes(), "Anim9B", {}).ok(), false);
}

TEST_F(MenusTest, back_from_a_shape_reopens_the_kept_sub_menu_with_the_panel_still_up)
{
    Call(Shapes(), "ShowChoi2");
    Call(Shapes(), "ShowChoi4"); // the other sub-menu is not hidden here, but only 4 is kept
    Call(Shapes(), "Anim4B");
    EXPECT_EQ(ShownShapes(), std::vector<int>{10});
    // Raised by hand to show that the way back withdraws a waiting reset at once. No frame runs in
    // this test, so nothing else could have cleared it.
    ScriptSelectButton::CheckResetM1_3 = true;
    Call(Shapes(), "CheckBackChoi");
    EXPECT_FALSE(ScriptSelectButton::CheckResetM1_3);
    EXPECT_TRUE(Shown("Shapes/CanvasAnim"));
    EXPECT_TRUE(Shown("Shapes/CanvasAnim/Sub4"));
    EXPECT_TRUE(Shown("Shapes/Panel"));
    EXPECT_FALSE(Shown("Shapes/Close"));
    // Going back leads to the sub-menu and not to the main menu, so the top menu canvas stays
    // hidden until close brings it back.
    EXPECT_FALSE(Shown("CanvasTop"));
    EXPECT_TRUE(ShownShapes().empty());
    // Opening group 4 dropped the mark of group 2, so at most one group is there to return to.
    EXPECT_EQ(Shapes().CheckChoi[4], true);
    EXPECT_EQ(Shapes().CheckChoi[2], false);

    Call(Shapes(), "close");
    EXPECT_TRUE(Shown("Shapes/CanvasChoi"));
    EXPECT_FALSE(Shown("Shapes/CanvasAnim"));
    EXPECT_FALSE(Shown("Shapes/Panel"));
    EXPECT_TRUE(Shown("CanvasTop"));
    // Sub-menu 2 was left on when 4 was opened, so close has to hide all of them and not just the
    // kept one.
    EXPECT_TRUE(ShownSubMenus().empty());
    // The kept sub-menu outlives the close.
    EXPECT_EQ(Shapes().CheckChoi[4], true);
}

TEST_F(MenusTest, back_before_any_group_was_opened_only_hides_the_shapes_and_the_close_button)
{
    // Brings up the panel without choosing a group, so no entry of CheckChoi is set and the way
    // back has nothing to reopen.
    Call(Shapes(), "show");
    Call(Shapes(), "CheckBackChoi");
    EXPECT_TRUE(ShownSubMenus().empty());
    EXPECT_FALSE(Shown("Shapes/CanvasAnim"));
    EXPECT_FALSE(Shown("Shapes/Close"));
    EXPECT_TRUE(Shown("Shapes/Panel"));
    EXPECT_TRUE(Shown("Shapes/CanvasChoi"));
}

TEST_F(MenusTest, each_operation_raises_the_rotation_request_of_its_own_viewer_class)
{
    // shapeViewer stands for the flag of ScriptResetRotation and animViewer for that of
    // ScriptResetAnimrotate. The pairing is not one menu to one viewer: the animation menu's
    // ShowChoi operations raise the shape viewer's flag, while its show and close raise the other.
    struct Case {
        std::string menu, op;
        bool shapeViewer, animViewer;
    } cases[] = {
        {"Anims", "ShowChoi1", true, false},  {"Anims", "ShowChoi6", true, false},
        {"Anims", "close", false, true},      {"Anims", "show", false, true},
        {"Shapes", "Anim1A", true, false},    {"Shapes", "Anim9A", true, false},
        {"Shapes", "show", true, false},      {"Shapes", "close", false, false},
        {"Shapes", "ShowChoi3", false, false}, {"Shapes", "CheckBackChoi", false, false},
    };
    for (const auto& c : cases) {
        ScriptResetRotation::CheckResetRotate = false;
        ScriptResetAnimrotate::CheckResetRotate = false;
        // The two menus are different classes, so one branch is cast to the common base to give
        // the conditional a single type.
        engine::Component& menu = c.menu == "Anims" ? static_cast<engine::Component&>(Anims()) : Shapes();
        // The flags are read straight after the call, before any frame could let a viewer use up
        // the request.
        Call(menu, c.op);
        EXPECT_EQ(ScriptResetRotation::CheckResetRotate, c.shapeViewer) << c.menu << "." << c.op;
        EXPECT_EQ(ScriptResetAnimrotate::CheckResetRotate, c.animViewer) << c.menu << "." << c.op;
    }
}

TEST_F(MenusTest, the_animation_menu_shows_one_choice_and_closes_back_to_its_menu)
{
    EXPECT_TRUE(Shown("Anims/CanvasChoi"));
    EXPECT_FALSE(Shown("Anims/Panel"));
    Call(Anims(), "ShowChoi3");
    EXPECT_TRUE(Shown("Anims/Panel/Choice3"));
    EXPECT_FALSE(Shown("Anims/Panel/Choice1"));
    EXPECT_FALSE(Shown("Anims/CanvasChoi"));
    EXPECT_TRUE(Shown("Anims/Close"));
    EXPECT_FALSE(Shown("CanvasTop"));
    Call(Anims(), "close");
    // The panel is hidden by now, so each choice's own flag is read to make sure that none would
    // reappear with the panel.
    for (int choice = 1; choice <= 9; ++choice)
        EXPECT_FALSE(At("Anims/Panel/Choice" + std::to_string(choice))->activeSelf()) << choice;
    EXPECT_TRUE(Shown("Anims/CanvasChoi"));
    EXPECT_FALSE(Shown("Anims/Panel"));
    EXPECT_TRUE(Shown("CanvasTop"));
}

TEST_F(MenusTest, the_hubs_close_returns_each_menu_to_its_main_menu_on_its_next_active_frame)
{
    Call(Shapes(), "ShowChoi5");
    Call(Shapes(), "Anim5C");
    Call(Anims(), "ShowChoi2");
    SetShown("Shapes", false);
    SetShown("Anims", false);
    ScriptSelectButton::CheckResetM1_3 = true;
    ScriptSelectAnim::ResetAnmin_5 = true;
    // Cleared after the menu calls, so that the raised flag at the end of the test can be put down
    // to the reset.
    ScriptResetAnimrotate::CheckResetRotate = false;
    app->Frames(2);
    // Hidden menus run no frames, so both requests must still be waiting after two of them.
    EXPECT_TRUE(ScriptSelectButton::CheckResetM1_3);
    EXPECT_TRUE(ScriptSelectAnim::ResetAnmin_5);

    SetShown("Shapes", true);
    SetShown("Anims", true);
    // Unlike the number fill-in, whose display follows a frame later, the menus are back in their
    // main state within the frame that takes the request.
    app->Frames(1);
    EXPECT_FALSE(ScriptSelectButton::CheckResetM1_3);
    EXPECT_FALSE(ScriptSelectAnim::ResetAnmin_5);
    EXPECT_TRUE(Shown("Shapes/CanvasChoi"));
    EXPECT_FALSE(Shown("Shapes/Panel"));
    EXPECT_TRUE(ShownShapes().empty());
    EXPECT_TRUE(Shown("Anims/CanvasChoi"));
    EXPECT_FALSE(Shown("Anims/Panel/Choice2"));
    EXPECT_TRUE(Shown("CanvasTop"));
    // The animation menu's reset asks its viewer for the initial orientation too.
    EXPECT_TRUE(ScriptResetAnimrotate::CheckResetRotate);
}
