// The persistent sound object and its one-shot effects, the canvas that takes the scene's camera,
// the two tables that scroll together, and the two-point line to a target.

#include "app/FindCamera.hpp"
#include "app/PlaySFX.hpp"
#include "app/ScrollTable.hpp"
#include "app/SimpleRopeLineRenderPositioning.hpp"
#include "app/SoundManager.hpp"
#include "platform/input/input.hpp"
#include "platform/media/audio.hpp"
#include "platform/ui/ui.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace testing_support;
using engine::Vec2;
using engine::Vec3;

namespace {

// Roots marked for destruction are left out because they can still be listed until the engine
// removes them. Inactive roots are kept, so a caller that wants only the live object has to filter
// by active state itself.
std::vector<engine::GameObject*> RootsNamed(engine::Engine& engine, const std::string& name)
{
    std::vector<engine::GameObject*> found;
    for (auto* root : engine.Roots())
        if (root->name == name && !root->destroyPending())
            found.push_back(root);
    return found;
}

class SoundTest : public ::testing::Test {
protected:
    // Statics outlive a test within one process, so they are reset before any scene is written or
    // loaded.
    void SetUp() override
    {
        ResetAppStatics();
        // The effect is copied into the temporary project under the same path that the buttons
        // name as their asset argument.
        project.File("audio/beep.wav", ReadText(fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio/beep.wav"));
        // Both menus carry the manager with an inactive template and a button with an effect.
        std::string menu = R"([
            {"name": "SoundObject", "active": false, "components": [{"type": "AudioSource", "playOnAwake": false}]},
            {"name": "Sound", "components": [{"type": "SoundManager", "soundObject": "SoundObject"}, {"type": "PlaySFX"}]},
            {"name": "Button", "components": [{"type": "Button", "onClick": [
                {"target": "Sound", "component": "PlaySFX", "operation": "Play", "argument": {"asset": "audio/beep.wav"}}]}]}])";
        // Menu and VolumeMenu share one description, so entering the second one offers a second
        // manager and template. Plain has neither; its button carries its own PlaySFX and can only
        // sound through an object kept from an earlier scene.
        project.Scene("Menu", menu).Scene("VolumeMenu", menu).Scene("Plain", R"([
            {"name": "Button", "components": [{"type": "PlaySFX"}, {"type": "Button", "onClick": [
                {"target": "Button", "component": "PlaySFX", "operation": "Play", "argument": {"asset": "audio/beep.wav"}}]}]}])");
    }
    // Finds the playing object by name and active state. The template has the same name but is
    // inactive, so it is passed over, and the result is null when no active SoundObject exists.
    // The harness must have been created first, since app is dereferenced without a check.
    engine::AudioSource* Source()
    {
        auto found = RootsNamed(*app->engine, "SoundObject");
        for (auto* o : found)
            if (o->activeSelf())
                return o->GetComponent<engine::AudioSource>();
        return nullptr;
    }

    // Declared before app, so that the harness is destroyed first, while the project it was built
    // on still exists.
    TempProject project;
    std::unique_ptr<AppHarness> app;
};

TEST_F(SoundTest, the_first_menu_makes_one_sound_object_that_later_scenes_keep_and_do_not_copy)
{
    app = std::make_unique<AppHarness>(project);
    app->Load("Menu");
    engine::AudioSource* first = Source();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name, "SoundObject");

    // The three steps cover a scene with its own manager, a scene without one, and a return to the
    // first scene. Comparing the component's address shows that the same object is kept, not an
    // equal replacement.
    for (const char* scene : {"VolumeMenu", "Plain", "Menu"}) {
        SCOPED_TRACE(scene);
        app->engine->LoadScene(scene);
        app->Frames(2);
        EXPECT_EQ(Source(), first);
        // Counts active objects instead of roots, because each menu brings its inactive template
        // under the same name. A second copy made by a later manager would raise the sum to 2.
        int active = 0;
        for (auto* o : RootsNamed(*app->engine, "SoundObject"))
            active += o->activeInHierarchy();
        EXPECT_EQ(active, 1);
    }
}

TEST_F(SoundTest, an_effect_sounds_once_on_the_sound_object_over_the_others_and_across_a_scene_change)
{
    app = std::make_unique<AppHarness>(project);
    app->Load("Menu");
    auto* button = app->Find("Button")->GetComponent<engine::Button>();
    ASSERT_TRUE(button->Press());
    // Pressed again with no frame in between, so the first effect is still sounding. A count of 2
    // shows that the second effect overlaps the first instead of cutting it off.
    ASSERT_TRUE(button->Press());
    engine::AudioSource* source = Source();
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    // One-shots only: the source's own clip is not started.
    for (const auto& call : source->calls())
        EXPECT_EQ(call.operation, "PlayOneShot");

    // The scene without a manager still reaches the kept object.
    app->engine->LoadScene("Plain");
    app->Frames(1);
    // The two effects must still be running after the scene change, which needs a clip longer than
    // the time stepped here. The third press then adds to the same source, giving 3.
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    ASSERT_TRUE(app->Find("Button")->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(source->oneShotsPlaying(), 3);
}

TEST_F(SoundTest, an_effect_without_a_sound_object_is_skipped_with_a_warning)
{
    app = std::make_unique<AppHarness>(project);
    app->Load("Plain");
    // The press itself still succeeds without a sound object; only the log shows that nothing was
    // played.
    ASSERT_TRUE(app->Find("Button")->GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(app->log.Contains("PlaySFX: no audio source on an object named SoundObject"));
}

// ---- Small UI behaviours ------------------------------------------------------------------------

TEST(FindCamera, a_canvas_takes_the_camera_of_the_object_named_camera_when_enabled)
{
    ResetAppStatics();
    TempProject project;
    // The camera on Other comes first in the scene, so a lookup that took any camera instead of
    // going by object name would return the wrong one.
    project.Scene("Main", R"([{"name": "Other", "components": [{"type": "Camera"}]},
        {"name": "Camera", "components": [{"type": "Camera"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "renderMode": 1}, {"type": "FindCamera"}]}])");
    AppHarness app(project);
    app.Load("Main");
    auto* camera = app.Find("Camera")->GetComponent<engine::Camera>();
    auto* finder = app.Find("Canvas")->GetComponent<FindCamera>();
    EXPECT_EQ(finder->setWorldCamera.Get(), camera);
    EXPECT_EQ(app.Find("Canvas")->GetComponent<engine::Canvas>()->worldCamera.Get(), camera);

    // Enabled again without the camera object: none, said once.
    app.Find("Camera")->SetActive(false);
    // The lookup is tied to enabling, so the component has to be switched off and on before it
    // notices that the camera object is inactive.
    finder->SetEnabled(false);
    finder->SetEnabled(true);
    EXPECT_EQ(finder->setWorldCamera.Get(), nullptr);
    EXPECT_TRUE(app.log.Contains("FindCamera on 'Canvas': no camera on an object named Camera"));
}

TEST(ScrollTable, two_tables_keep_the_same_vertical_position_whichever_is_dragged)
{
    ResetAppStatics();
    TempProject project;
    // Two lists 1000 high in views 400 high, side by side, each bound to the other.
    auto table = [](const std::string& name, int x, const std::string& callback) {
        // The list is 600 higher than its view, so its centre can travel from -300 at the top to
        // 300 at the bottom. It starts at -300, a normalized position of 1.
        return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": [)" + std::to_string(x) +
               R"(, 0], "sizeDelta": [400, 400]}, "components": [{"type": "Image"}, {"type": "ScrollRect",
               "horizontal": false, "content": "Canvas/)" + name + R"(/List", "onValueChanged": [
               {"target": "Canvas", "component": "ScrollTable", "operation": ")" + callback + R"(", "dynamic": true}]}],
               "children": [{"name": "List", "rect": {"anchoredPosition": [0, -300], "sizeDelta": [400, 1000]}}]})";
    };
    project.Scene("Main", R"([{"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Canvas"},
        {"type": "ScrollTable", "scrollRectTon": "Canvas/Ton", "scrollRectBi": "Canvas/Bi"}], "children": [)" +
                              table("Ton", -250, "scrollRectTonCallBack") + "," +
                              table("Bi", 250, "scrollRectBiCallBack") + "]}]");
    AppHarness app(project);
    app.Load("Main");
    app.Frames(1);
    auto* ton = app.Find("Canvas/Ton")->GetComponent<engine::ScrollRect>();
    auto* bi = app.Find("Canvas/Bi")->GetComponent<engine::ScrollRect>();
    auto& input = app.engine->input();
    // Each input event gets its own frame, so press, move and release are seen one by one. The
    // first move of 12 only starts the drag; the list then follows the second move, so it travels
    // exactly by.
    auto drag = [&](float x, float by) {
        input.QueueMouse(0, true, {x, 960});
        app.Frames(1);
        input.QueueMouseMove({x, 972});
        app.Frames(1);
        input.QueueMouseMove({x, 972 + by});
        app.Frames(1);
        input.QueueMouse(0, false, {x, 972 + by});
        app.Frames(1);
    };
    // The canvas is 1080 wide, so Ton's centre lies at 540 - 250 = 290. Moving 300 of the 600
    // range takes its list from -300 to 0, which is 0.5.
    drag(290, 300);
    EXPECT_FLOAT_EQ(ton->verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(bi->verticalNormalizedPosition(), 0.5f);
    EXPECT_EQ(app.Find("Canvas/Bi/List")->transform().anchoredPosition(), (Vec2{0, 0}));

    // Bi's centre is at 540 + 250 = 790. It starts from the position it was given by the first
    // drag, and 150 / 600 lowers 0.5 to 0.25. Ton's list must follow to 150.
    drag(790, 150);
    EXPECT_FLOAT_EQ(bi->verticalNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(ton->verticalNormalizedPosition(), 0.25f);
    EXPECT_EQ(app.Find("Canvas/Ton/List")->transform().anchoredPosition(), (Vec2{0, 150}));
}

TEST(SimpleRopeLineRenderPositioning, the_line_runs_from_the_object_to_its_target_each_frame_in_world_space)
{
    ResetAppStatics();
    TempProject project;
    project.Scene("Main", R"([{"name": "Anchor", "transform": {"position": [4, 5, 6]}},
        {"name": "Holder", "transform": {"position": [1, 0, 0]}, "children": [
          {"name": "Hook", "transform": {"position": [0, 2, 3]}, "components": [
            {"type": "LineRenderer", "useWorldSpace": true},
            {"type": "SimpleRopeLineRenderPositioning", "LineRenderer": "Holder/Hook",
             "LineRenderStartTarget": "Anchor"}]}]}])");
    AppHarness app(project);
    app.Load("Main");
    app.Frames(1);
    auto* line = app.Find("Holder/Hook")->GetComponent<engine::LineRenderer>();
    // Hook's local position (0, 2, 3) plus Holder's (1, 0, 0) gives (1, 2, 3), so the first point
    // is a world position and not the local one.
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    app.Find("Anchor")->transform().SetPosition({-1, -1, -1});
    // Moving the parent changes Hook's world position without touching Hook itself. Both ends must
    // be read again in the next frame.
    app.Find("Holder")->transform().SetPosition({0, 0, 0});
    app.Frames(1);
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 2, 3}, {-1, -1, -1}}));
}

} // namespace
