// The two interactive models with an on-model menu: the menu the end of the first animation shows,
// the toggles that choose the next animation, and the standby of the camera-facing menu.
#include "InteractiveScene.hpp"

#include "media/InteractiveModelC1.hpp"
#include "media/InteractiveModelC2.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

using namespace interactive_testing;
using vantrel::InteractiveModelC1;
using vantrel::InteractiveModelC2;

namespace {

// A menu "Content/Menu" with two toggles (states 1 and 2) and a panel for each.
ContentSpec MenuContent(const std::string& type, const std::string& panels = R"(["Content/Panels/A", "Content/Panels/B"])")
{
    // The same type name has to reach both the manager and the toggles' handlers below, because
    // each handler finds its component on "Content" by that name.
    ContentSpec spec{.type = type};
    // Start pastes this text after a comma inside the manager's JSON object, so it is bare members
    // without braces. Entry i of "toggles" pairs with entry i of "panelUI".
    spec.extra = R"("canvasUI": "Content/Menu", "panelUI": )" + panels +
                 R"(, "toggles": ["Content/Menu/ToggleA", "Content/Menu/ToggleB"])";
    // The menu and both panels begin inactive, so a later Shown that holds means something
    // activated them. The toggle arguments are states, not list indexes: ToggleB is entry 1 of the
    // list but passes 2.
    spec.children = R"({"name": "Menu", "active": false, "components": [{"type": "Canvas", "renderMode": 2}], "children": [
            {"name": "ToggleA", "components": [{"type": "Toggle", "isOn": false, "onValueChanged": [
                {"target": "Content", "component": ")" + type + R"(", "operation": "OnToggleUI", "argument": 1}]}]},
            {"name": "ToggleB", "components": [{"type": "Toggle", "isOn": false, "onValueChanged": [
                {"target": "Content", "component": ")" + type + R"(", "operation": "OnToggleUI", "argument": 2}]}]}]},
        {"name": "Panels", "children": [{"name": "A", "active": false}, {"name": "B", "active": false}]})";
    return spec;
}

// For scenes built from MenuContent: Object throws when the path does not exist.
engine::Toggle& ToggleOf(InteractiveScene& s, const std::string& name)
{
    return *s.Object("Content/Menu/" + name).GetComponent<engine::Toggle>();
}

} // namespace

TEST(InteractiveModelC1Menu, the_end_of_the_first_animation_moves_to_state_one_and_shows_the_menu)
{
    InteractiveScene s(MenuContent("InteractiveModelC1"));
    s.Start();
    s.Show();
    EXPECT_EQ(s.Anim().currentStateName(), "Intro");
    EXPECT_FALSE(s.Shown("Content/Menu"));
    // The intro lasts one second; its end event reaches the manager through the relay.
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Content/Menu"); }, 90));
    // The manager's field and the controller's "State" parameter are separate values. The
    // transition reads the parameter, so the two have to agree.
    EXPECT_EQ(s.As<InteractiveModelC1>()._animState, 1);
    EXPECT_EQ(s.Anim().GetInteger("State"), 1);
    // The transition is taken when the animator next updates, not inside EndAnimation. By then
    // ChangeState is set and State equals 1, which selects "One" and not "Two".
    s.Frames(1);
    EXPECT_EQ(s.Anim().currentStateName(), "One");
    EXPECT_FALSE(s.Anim().GetTrigger("ChangeState")) << "the transition consumed the trigger";
}

TEST(InteractiveModelC1Menu, a_toggled_state_keeps_the_menu_hidden_at_the_next_end_of_an_animation)
{
    InteractiveScene s(MenuContent("InteractiveModelC1"));
    s.Start();
    auto& manager = s.As<InteractiveModelC1>();
    // Called directly in place of the intro's event, so the test needs neither Show nor a second
    // of frames. It starts from state 0, where the end of an animation shows the menu.
    manager.EndAnimation();
    ASSERT_TRUE(s.Shown("Content/Menu"));
    // SetIsOn notifies, so the toggle's handler runs OnToggleUI(2).
    ToggleOf(s, "ToggleB").SetIsOn(true);
    EXPECT_EQ(manager._animState, 2);
    EXPECT_TRUE(s.Shown("Content/Panels/B"));
    EXPECT_FALSE(s.Shown("Content/Panels/A"));

    manager.ResetToStandby();
    EXPECT_FALSE(s.Shown("Content/Menu"));
    EXPECT_EQ(manager._animState, 2) << "standby keeps the state";
    // The call that showed the menu from state 0 now leaves it hidden, and it does not put state 2
    // back to 1.
    manager.EndAnimation();
    EXPECT_FALSE(s.Shown("Content/Menu"));
    EXPECT_EQ(manager._animState, 2);
    // Only a toggle back to state 0 lets the menu show again.
    manager.OnToggleUI(0);
    manager.EndAnimation();
    EXPECT_TRUE(s.Shown("Content/Menu"));
}

TEST(InteractiveModelC1Menu, two_toggles_on_show_both_panels_and_leave_the_state_given)
{
    InteractiveScene s(MenuContent("InteractiveModelC1"));
    s.Start();
    // Set without notifying, so no handler runs and the single OnToggleUI call below has to apply
    // both toggles.
    ToggleOf(s, "ToggleA").SetIsOnWithoutNotify(true);
    ToggleOf(s, "ToggleB").SetIsOnWithoutNotify(true);
    // The argument decides State alone, while the panels follow each toggle's isOn. With both on,
    // argument 2 still shows panel A.
    s.As<InteractiveModelC1>().OnToggleUI(2);
    EXPECT_TRUE(s.Shown("Content/Panels/A"));
    EXPECT_TRUE(s.Shown("Content/Panels/B"));
    EXPECT_EQ(s.Anim().GetInteger("State"), 2);
    ToggleOf(s, "ToggleA").SetIsOnWithoutNotify(false);
    s.As<InteractiveModelC1>().OnToggleUI(2);
    EXPECT_FALSE(s.Shown("Content/Panels/A"));
    EXPECT_TRUE(s.Shown("Content/Panels/B"));
}

TEST(InteractiveModelC1Menu, fewer_panels_than_toggles_is_one_log_line_not_a_read_past_the_list)
{
    InteractiveScene s(MenuContent("InteractiveModelC1", R"(["Content/Panels/A"])"));
    s.Start();
    // ToggleB is entry 1 of "toggles", while "panelUI" holds entry 0 alone, so the lookup for its
    // panel has nothing to find.
    ToggleOf(s, "ToggleB").SetIsOn(true);
    s.Frames(1);
    EXPECT_TRUE(s.Logged("panelUI has no entry 1 for toggle 1"));
}

TEST(InteractiveModelC2Menu, standby_ignores_taps_until_a_control_chooses_an_animation)
{
    InteractiveScene s(MenuContent("InteractiveModelC2"));
    s.Start();
    auto& manager = s.As<InteractiveModelC2>();
    // The model's Animator starts disabled and this test never calls Show, so it is enabled by
    // hand to let the Standby trigger be consumed on the next frame.
    s.Anim().SetEnabled(true);
    manager.Standby();
    EXPECT_TRUE(manager.standingBy());
    EXPECT_TRUE(s.Shown("Content/Menu"));
    EXPECT_TRUE(s.Anim().GetTrigger("Standby"));
    s.Frames(1);
    EXPECT_EQ(s.Anim().currentStateName(), "Stand");

    // Hidden by a standby of the content, the menu stays hidden on a tap: taps do nothing now.
    manager.ResetToStandby();
    EXPECT_TRUE(manager.standingBy());
    // Standing by and having a visible menu are separate: the menu is hidden here, yet the tap
    // neither shows it nor sets the trigger again.
    manager.ClickedNow();
    EXPECT_FALSE(s.Shown("Content/Menu"));
    EXPECT_FALSE(s.Anim().GetTrigger("Standby"));

    manager.OnToggleUI(2);
    EXPECT_FALSE(manager.standingBy());
    EXPECT_EQ(manager._animState, 2);
    s.Frames(1);
    EXPECT_EQ(s.Anim().currentStateName(), "Two");
    // The same tap works now because OnToggleUI ended the standby, so it stands by again and
    // brings the menu back.
    manager.ClickedNow();
    EXPECT_TRUE(manager.standingBy());
    EXPECT_TRUE(s.Shown("Content/Menu"));
}

TEST(InteractiveModelC2Menu, the_end_of_an_animation_stops_the_video_and_sound_and_stands_by)
{
    InteractiveScene s(MenuContent("InteractiveModelC2"));
    s.Start();
    s.Show();
    ASSERT_TRUE(s.RunUntil([&] { return s.Video().isPlaying(); }));
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("Content/Menu"); }, 90));
    EXPECT_FALSE(s.Video().isPlaying());
    // Time 0 tells a rewound video from one that was merely paused where it stood.
    EXPECT_EQ(s.Video().time(), 0);
    EXPECT_EQ(s.Sound().calls().back().operation, "Stop");
    EXPECT_TRUE(s.As<InteractiveModelC2>().standingBy());
}

TEST(InteractiveModelC2Menu, the_menu_faces_the_camera_that_shows_the_content)
{
    InteractiveScene s(MenuContent("InteractiveModelC2"));
    s.Start();
    auto& canvas = *s.Object("Content/Menu").GetComponent<engine::Canvas>();
    // The menu starts inactive, so it is activated by hand before the frame that gives its canvas
    // a camera.
    s.Object("Content/Menu").SetActive(true);
    s.Frames(1);
    EXPECT_EQ(canvas.worldCamera.Get(), s.Object("ARCamera").GetComponent<engine::Camera>());
    auto& hub = *vantrel::SystemLock::systemLock;
    // Switching the hub's main camera while the menu is up checks that the canvas follows the
    // change, and does not keep the camera it first got.
    hub.mainCam = hub.posCam;
    s.Frames(1);
    EXPECT_EQ(canvas.worldCamera.Get(), s.Object("LockCamera").GetComponent<engine::Camera>());
}
