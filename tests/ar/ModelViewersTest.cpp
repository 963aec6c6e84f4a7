// The model viewers of a content: the tapped plane of `ZoomPlane` and the two toggles of
// `model_manage`, which choose between the content's model and its locked copy.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "platform/core/object_path.hpp"

#include "ar/SystemLock.hpp"
#include "ar/ZoomPlane.hpp"
#include "ar/model_manage.hpp"
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

// Drives the AR components through a running app: a test writes scene JSON, runs frames and reads
// active flags, transforms and the log. `SystemLock::isLock` is a static, so the fixture resets
// the statics on both sides of a test.
class Viewers : public ::testing::Test {
protected:
    Viewers() { testing_support::ResetAppStatics(); }
    ~Viewers() override
    {
        // The app goes before the reset, so anything its teardown writes to the statics is wiped
        // as well and cannot reach the next test.
        app.reset();
        testing_support::ResetAppStatics();
    }

    void Start(const std::string& objects)
    {
        // `objects` is one JSON object or several joined by commas; the brackets turn them into
        // the scene's list of roots. The frame run below means a test sees the state after the
        // first update.
        project.Scene("V", "[" + objects + "]");
        app = std::make_unique<AppHarness>(project);
        app->Load("V");
        app->Frames(1);
    }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    GameObject& Object(const std::string& path)
    {
        // Hidden objects are found here too, which lets `Shown` return false for them. A wrong
        // path throws, so a typing error cannot pass for a hidden object.
        GameObject* o = FindByPath(app->engine->Roots(), path);
        if (!o)
            throw std::runtime_error("no object " + path);
        return *o;
    }
    size_t Errors() const
    {
        size_t n = 0;
        // The comparison adds 1 for an error entry and 0 for another level.
        for (const auto& e : app->log.entries)
            n += e.level == LogLevel::Error;
        return n;
    }

    // Declared before `app`, so it is destroyed after it: the harness is built on this project.
    TempProject project;
    std::unique_ptr<AppHarness> app;
};

// The copy "Copy" stands for the locked model; `copy` false leaves it out of the scene.
std::string ManageScene(bool modelClick, bool toggleInfo, bool mainActive, bool copy = true)
{
    // JSON needs the words true and false, which a bool joined to a string would not give.
    auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
    return R"({"name": "Content", "children": [
                {"name": "Model"}, {"name": "Main", "active": )" + flag(mainActive) + R"(}, {"name": "CanvasUI"},
                {"name": "Info", "active": false},
                {"name": "ModelToggle", "components": [{"type": "Toggle", "isOn": )" + flag(modelClick) + R"(}]},
                {"name": "InfoToggle", "components": [{"type": "Toggle", "isOn": )" + flag(toggleInfo) + R"(}]},
                {"name": "Manage", "components": [{"type": "model_manage", "model": "Content/Model",
                   "model_main": "Content/Main", "canvas_ui": "Content/CanvasUI", "name_obj": "Copy",
                   "model_click": "Content/ModelToggle", "info": "Content/Info", "toggle_info": "Content/InfoToggle"}]}]})" +
           (copy ? R"(, {"name": "Copy"})" : "");
}

TEST_F(Viewers, unlocked_the_toggles_hide_the_model_and_show_the_information)
{
    // Both toggles are on. Unlocked, an on model toggle hides Model itself and leaves Copy alone.
    Start(ManageScene(true, true, true));
    EXPECT_FALSE(Shown("Content/Model"));
    EXPECT_TRUE(Shown("Content/Info"));
    EXPECT_TRUE(Shown("Copy"));
    EXPECT_TRUE(app->log.Contains("No-Lock"));
}

TEST_F(Viewers, locked_with_the_main_model_active_only_the_model_follows_its_toggle)
{
    // Set before `Start`, because the first check already runs in the frame that `Start` steps.
    vantrel::SystemLock::isLock = true;
    Start(ManageScene(false, true, true));
    EXPECT_TRUE(app->log.Contains("Lock & Model InScene "));
    EXPECT_TRUE(Shown("Content/Model"));
    EXPECT_TRUE(app->log.Contains("Unlock"));
    // The information toggle is on, yet Info stays hidden: in this branch it is not followed.
    EXPECT_FALSE(Shown("Content/Info"));
}

TEST_F(Viewers, locked_with_the_main_model_hidden_the_copy_and_the_information_follow)
{
    vantrel::SystemLock::isLock = true;
    Start(ManageScene(true, true, false));
    EXPECT_FALSE(Shown("Copy"));
    // Model stays visible although its toggle is on, since Copy is hidden in its place.
    EXPECT_TRUE(Shown("Content/Model"));
    EXPECT_TRUE(Shown("Content/Info"));
    // The copy is looked up at each check: hidden, it is no longer found, and a check skips it.
    Object("Content/ModelToggle").GetComponent<Toggle>()->SetIsOn(false);
    // The toggle is now off, which would show Copy if the lookup could reach it.
    ASSERT_TRUE(CallOperation(*Object("Content/Manage").GetComponent<vantrel::model_manage>(), "Check_toggle", {}).ok());
    EXPECT_FALSE(Shown("Copy"));
}

TEST_F(Viewers, a_locked_copy_that_is_not_in_the_scene_is_skipped_with_one_log_line)
{
    vantrel::SystemLock::isLock = true;
    Start(ManageScene(true, true, false, false));
    // Exactly one line, below error level, and the information toggle is still followed.
    EXPECT_EQ(app->log.Count("no model named 'Copy'"), 1u);
    EXPECT_EQ(Errors(), 0u);
    EXPECT_TRUE(Shown("Content/Info"));
    EXPECT_TRUE(Shown("Content/Model"));
}

TEST_F(Viewers, the_canvas_follows_the_main_model_every_frame)
{
    // CanvasUI starts active in the JSON, so finding it hidden proves that the first frame wrote
    // it.
    Start(ManageScene(false, false, false));
    EXPECT_FALSE(Shown("Content/CanvasUI"));
    Object("Content/Main").SetActive(true);
    app->Frames(1);
    EXPECT_TRUE(Shown("Content/CanvasUI"));
}

// A camera 10 units before a box at the origin; `blocker` adds a second box before it on layer 8,
// which the camera's pointer does not see but the plane's ray cast does.
std::string PlaneScene(bool blocker)
{
    // The mask -257 is every bit except bit 8 (-1 - 256), so the camera skips layer 8, where the
    // blocker lies.
    return std::string(R"(
        {"name": "SystemLock", "components": [{"type": "SystemLock", "arCam": "Cam"}]},
        {"name": "Cam", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera", "cullingMask": -257}]},
        {"name": "Target", "components": [{"type": "BoxCollider"}, {"type": "ZoomPlane", "plane": "Plane"}]},
        {"name": "Plane", "active": false})") +
           (blocker ? R"(, {"name": "Blocker", "layer": 8, "transform": {"position": [0, 0, -3]},
                       "components": [{"type": "BoxCollider"}]})"
                    : "");
}

TEST_F(Viewers, a_tap_on_the_object_shows_the_plane_at_the_tapped_point_facing_the_camera)
{
    Start(PlaneScene(false));
    // Press and release get a frame apart from each other, at one position, so they read as a tap
    // and not a drag.
    app->engine->input().QueueTouches({Touch{0, {540, 960}, {}, TouchPhase::Began}});
    app->Frames(1);
    app->engine->input().QueueTouches({Touch{0, {540, 960}, {}, TouchPhase::Ended}});
    app->Frames(1);
    ASSERT_TRUE(Shown("Plane"));
    Transform& plane = Object("Plane").transform();
    // The unit box at the origin has its near face at z = -0.5, where the ray from z = -10 enters.
    // A forward z of -1 points back to the camera.
    EXPECT_NEAR(plane.position().z, -0.5f, 1e-4);
    EXPECT_NEAR(plane.position().x, 0, 1e-4);
    EXPECT_NEAR(plane.forward().z, -1, 1e-4);
}

TEST_F(Viewers, a_tap_whose_ray_meets_another_object_first_hides_the_plane_there)
{
    Start(PlaneScene(true));
    // The plane starts hidden in the scene; it is shown first so that the hiding can be seen.
    Object("Plane").SetActive(true);
    app->engine->input().QueueTouches({Touch{0, {540, 960}, {}, TouchPhase::Began}});
    app->Frames(1);
    app->engine->input().QueueTouches({Touch{0, {540, 960}, {}, TouchPhase::Ended}});
    app->Frames(1);
    EXPECT_FALSE(Object("Plane").activeSelf());
    // The blocker's near face is at -3 - 0.5 = -3.5. The plane is moved there even though it ends
    // up hidden.
    EXPECT_NEAR(Object("Plane").transform().position().z, -3.5f, 1e-4);
}

} // namespace
