// The model gestures on a small scene: a camera pivot "CamPos" pitched 10 degrees, a content with
// a model inside, and the gesture under test on an object of its own. Touches are queued frame by
// frame as a finger would make them.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "platform/core/object_path.hpp"

#include "ar/PinchZoom.hpp"
#include "ar/RotateModelAndroid.hpp"
#include "ar/RotateWithDrag.hpp"
#include "platform/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine;
using testing_support::AppHarness;
using testing_support::TempProject;

// The angle in degrees between two rotations.
double AngleBetween(Quat a, Quat b)
{
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. The sum is taken in double because acos magnifies small errors near 1, where nearly
    // equal rotations lie.
    double dot = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
    // The dot product is the cosine of half the angle, hence the factor 2. Rounding can lift it
    // just above 1, where acos would give NaN, so it is capped first.
    return 2 * std::acos(std::fmin(1.0, dot)) * 180 / 3.14159265358979;
}

::testing::AssertionResult Turned(const Transform& t, Vec3 euler)
{
    // Float rotations composed over a few frames agree to about a twentieth of a degree.
    if (AngleBetween(t.rotation(), Quat::Euler(euler)) < 0.1)
        return ::testing::AssertionSuccess();
    // Euler angles serve only the failure message. The comparison uses quaternions because
    // different triples can mean one rotation, such as a pitch of 340 and one of -20.
    Vec3 e = t.eulerAngles();
    return ::testing::AssertionFailure() << "euler (" << e.x << ", " << e.y << ", " << e.z << "), expected ("
                                         << euler.x << ", " << euler.y << ", " << euler.z << ")";
}

// Each test calls Start with the gesture's components as JSON, feeds touches through Frame or
// Drag, and then reads the transforms by path. Start may be called again within a test, which the
// table tests do to give every case a fresh scene.
class Gestures : public ::testing::Test {
protected:
    Gestures() { testing_support::ResetAppStatics(); }
    ~Gestures() override
    {
        // The harness goes first, so that nothing its teardown writes to the app statics outlives
        // the reset.
        app.reset();
        testing_support::ResetAppStatics();
    }

    // `gesture` is the component list of the object "Gesture"; `extra` adds scene objects.
    void Start(const std::string& gesture, const std::string& extra = "", const std::string& camPos = "[10, 0, 0]")
    {
        // The same order as in the destructor: the previous app is gone before the statics are
        // reset and the scene is rewritten.
        app.reset();
        testing_support::ResetAppStatics();
        project.Scene("G", R"([
            {"name": "CamPos", "transform": {"position": [0, 1.5, 0], "rotation": )" + camPos + R"(}},
            {"name": "Content", "children": [{"name": "Model"}]},
            {"name": "Gesture", "components": [)" + gesture + "]}" + extra + "]");
        app = std::make_unique<AppHarness>(project);
        app->Load("G");
        // One frame without touches runs before Start returns. The tests of the late limit rely on
        // this frame alone to correct the pivot.
        app->Frames(1);
    }

    // Queues the touches and runs the one frame meant to see them. An empty list stands for a
    // frame with no finger on the screen.
    void Frame(std::vector<Touch> touches)
    {
        app->engine->input().QueueTouches(std::move(touches));
        app->Frames(1);
    }

    // One finger from `from` by `by` pixels over `frames` moved frames, between a press and a lift.
    void Drag(Vec2 by, int frames = 10, Vec2 from = {540, 960})
    {
        // The press and the lift carry no movement, so the moved frames alone add up to `by`: 100
        // pixels over 10 frames are ten steps of 10. `frames` must be at least 1, or no movement
        // is sent.
        Frame({Touch{0, from, {}, TouchPhase::Began}});
        Vec2 step{by.x / frames, by.y / frames};
        Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            Frame({Touch{0, at, step, TouchPhase::Moved}});
        }
        Frame({Touch{0, at, {}, TouchPhase::Ended}});
    }

    // The path must name an object in the scene, since the result of the search is used unchecked.
    Transform& T(const std::string& path) { return FindByPath(app->engine->Roots(), path)->transform(); }

    TempProject project;
    std::unique_ptr<AppHarness> app;
};

// A JSON fragment without braces or a trailing comma, which is why extra fields appended after it
// begin with a comma.
constexpr const char* kModelFields = R"("content": "Content", "contentModel": "Content/Model")";

// `drag` is in pixels; `model` and `pivot` are the Euler angles in degrees expected afterwards,
// not the change. The pivot starts at a pitch of 10, so {10, 0, 0} means that it was left alone.
struct DragCase {
    const char* name;
    const char* type;
    const char* fields; // extra fields after content and model
    Vec2 drag;
    Vec3 model;
    Vec3 pivot;
};

TEST_F(Gestures, a_hundred_pixel_drag_over_ten_frames_turns_by_a_tenth_of_a_degree_per_pixel)
{
    // At 0.1 degrees a pixel, 100 pixels make 10 degrees. Dragging up in the plain form takes the
    // pivot from 10 to 0, while the inverted case takes it to 20 and turns the model by +10
    // instead of -10.
    const DragCase cases[] = {
        {"plain, across", "RotateWithDrag", "", {100, 0}, {0, -10, 0}, {10, 0, 0}},
        {"plain, up: the pivot pitches", "RotateWithDrag", "", {0, 100}, {0, 0, 0}, {0, 0, 0}},
        {"plain, inverted", "RotateWithDrag", R"(, "invertX": true, "invertY": true)", {100, 100}, {0, 10, 0},
         {20, 0, 0}},
        {"two-finger mode, up: no pitch", "RotateWithDrag", R"(, "isDragWithTwoFinger": true)", {0, 100}, {0, 0, 0},
         {10, 0, 0}},
        {"two-finger mode, across", "RotateWithDrag", R"(, "isDragWithTwoFinger": true)", {100, 0}, {0, -10, 0},
         {10, 0, 0}},
        {"trackball, up: the model pitches", "RotateWithDrag", R"(, "isTrackball": true)", {0, 100}, {-10, 0, 0},
         {10, 0, 0}},
        {"yaw only, up: nothing", "RotateWithDrag1", "", {0, 100}, {0, 0, 0}, {10, 0, 0}},
        {"yaw only, across", "RotateWithDrag1", "", {100, 0}, {0, -10, 0}, {10, 0, 0}},
        {"tilt, up: the reverse of the trackball", "RotateWithDrag2", "", {0, 100}, {10, 0, 0}, {10, 0, 0}},
        {"tilt, across", "RotateWithDrag2", "", {100, 0}, {0, -10, 0}, {10, 0, 0}},
        {"tilt, inverted across", "RotateWithDrag2", R"(, "invertX": true)", {100, 0}, {0, 10, 0}, {10, 0, 0}},
        {"tilt, inverted up", "RotateWithDrag2", R"(, "invertY": true)", {0, 100}, {-10, 0, 0}, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(std::string(R"({"type": ")") + c.type + R"(", )" + kModelFields + c.fields + "}");
        Drag(c.drag);
        EXPECT_TRUE(Turned(T("Content/Model"), c.model));
        EXPECT_TRUE(Turned(T("CamPos"), c.pivot));
    }
}

TEST_F(Gestures, the_tilting_form_keeps_the_last_movement_and_never_looks_up_the_pivot)
{
    Start(std::string(R"({"type": "RotateWithDrag2", )") + kModelFields + "}");
    Drag({30, -20}, 2);
    auto* drag = app->Find("Gesture")->GetComponent<vantrel::RotateWithDrag2>();
    // Two moved frames share (30, -20), so each carries (15, -10). The lift that follows has a
    // zero delta and must not overwrite these values.
    EXPECT_FLOAT_EQ(drag->deltaX, 15);
    EXPECT_FLOAT_EQ(drag->deltaY, -10);
    EXPECT_FALSE(drag->contentCam);
}

TEST_F(Gestures, touches_that_begin_stay_still_end_or_are_cancelled_turn_nothing)
{
    const char* gestures[] = {"RotateWithDrag", "RotateWithDrag1", "RotateWithDrag2"};
    const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled};
    for (const char* type : gestures) {
        SCOPED_TRACE(type);
        Start(std::string(R"({"type": ")") + type + R"(", )" + kModelFields + R"(}, {"type": "RotateModelAndroid"})");
        // Every touch carries a delta of (50, 50), so a gesture that ignored the phase would
        // visibly turn something.
        for (TouchPhase phase : phases)
            Frame({Touch{0, {540, 960}, {50, 50}, phase}});
        EXPECT_TRUE(Turned(T("Content/Model"), {0, 0, 0}));
        EXPECT_TRUE(Turned(T("CamPos"), {10, 0, 0}));
        // RotateModelAndroid turns the object it sits on, not the model, so its effect would show
        // here.
        EXPECT_TRUE(Turned(T("Gesture"), {0, 0, 0}));
    }
}

TEST_F(Gestures, three_fingers_do_nothing_in_any_gesture)
{
    Start(std::string(R"({"type": "RotateWithDrag", "isDragWithTwoFinger": true, )") + kModelFields +
          R"(}, {"type": "PinchZoom", "content": "Content", "isModel": true}, {"type": "RotateModelAndroid"})");
    // All three fingers move on every frame and the first two also spread apart, which gives the
    // drag, the pan and the pinch something to react to if they did not check the number of
    // fingers.
    for (int i = 1; i <= 5; ++i)
        Frame({Touch{0, {500.f - 10 * i, 960}, {-10, 10}, TouchPhase::Moved},
               Touch{1, {600.f + 10 * i, 960}, {10, 10}, TouchPhase::Moved},
               Touch{2, {550, 900.f - 10 * i}, {0, -10}, TouchPhase::Moved}});
    EXPECT_TRUE(Turned(T("Content/Model"), {0, 0, 0}));
    EXPECT_TRUE(Turned(T("CamPos"), {10, 0, 0}));
    EXPECT_TRUE(Turned(T("Gesture"), {0, 0, 0}));
    EXPECT_FLOAT_EQ(T("Content").position().x, 0);
    EXPECT_FLOAT_EQ(T("Content").localScale().x, 1);
}

TEST_F(Gestures, two_fingers_pan_the_content_and_pitch_the_pivot_only_within_the_limits)
{
    Start(std::string(R"({"type": "RotateWithDrag", "isDragWithTwoFinger": true, )") + kModelFields + "}");
    // Both fingers 100 px right and 10 px up: 1 unit of pan and 2 degrees of pitch down.
    Frame({Touch{0, {440, 960}, {}, TouchPhase::Began}, Touch{1, {640, 960}, {}, TouchPhase::Began}});
    // The pan is 0.01 units a pixel, so 100 pixels give 1. The pitch is 0.2 degrees a pixel, so 10
    // pixels take the pivot from 10 to 8.
    Frame({Touch{0, {540, 970}, {100, 10}, TouchPhase::Moved}, Touch{1, {740, 970}, {100, 10}, TouchPhase::Moved}});
    EXPECT_NEAR(T("Content").position().x, 1, 1e-5);
    EXPECT_TRUE(Turned(T("CamPos"), {8, 0, 0}));
    // One finger still: only one of the two moved, nothing happens.
    Frame({Touch{0, {540, 970}, {}, TouchPhase::Stationary}, Touch{1, {750, 970}, {10, 0}, TouchPhase::Moved}});
    EXPECT_NEAR(T("Content").position().x, 1, 1e-5);
    // Pitched below the minimum (its Euler x reads 340), the pivot no longer follows two fingers.
    T("CamPos").SetEulerAngles({-20, 0, 0});
    Frame({Touch{0, {540, 1070}, {0, -100}, TouchPhase::Moved}, Touch{1, {750, 1070}, {0, -100}, TouchPhase::Moved}});
    // At 0.2 degrees a pixel, a delta of 100 would have turned the pivot by 20 degrees, far beyond
    // the tolerance of Turned.
    EXPECT_TRUE(Turned(T("CamPos"), {-20, 0, 0}));
}

TEST_F(Gestures, outside_the_limits_one_finger_still_pitches_the_pivot_without_limit)
{
    Start(std::string(R"({"type": "RotateWithDrag", )") + kModelFields + "}", "", "[-20, 0, 0]");
    Drag({0, 100});
    // 100 pixels at 0.1 degrees each lower the pitch from -20 to -30. The range that stops the
    // two-finger pitch does not apply to one finger.
    EXPECT_TRUE(Turned(T("CamPos"), {-30, 0, 0}));
}

struct LimitCase {
    const char* name;
    const char* camPos;
    Vec3 pivot;
};

TEST_F(Gestures, the_late_limit_keeps_the_pivot_within_its_pitch_and_resets_yaw_and_roll)
{
    const LimitCase cases[] = {
        {"a pitch below zero snaps to 0, then 0.1", "[-5, 20, 0]", {0.1f, 0, 0}},
        {"yaw and roll are reset", "[30, 20, 15]", {30, 0, 0}},
        {"a pitch at the top stops at 89.9", "[89.95, 0, 0]", {89.9f, 0, 0}},
        {"a pitch at the horizon stops at 0.1", "[0.05, 0, 0]", {0.1f, 0, 0}},
    };
    // RotateWithDrag limits the pivot only when isLimitY is set, whereas RotateWithDrag1 does so
    // with no flag in the scene.
    const char* forms[] = {R"("type": "RotateWithDrag", "isLimitY": true, )", R"("type": "RotateWithDrag1", )"};
    for (const char* form : forms)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(form) + c.name);
            Start(std::string("{") + form + kModelFields + "}", "", c.camPos);
            EXPECT_TRUE(Turned(T("CamPos"), c.pivot));
        }
}

TEST_F(Gestures, with_the_limit_a_drag_pitching_below_the_horizon_ends_at_a_tenth_of_a_degree)
{
    Start(std::string(R"({"type": "RotateWithDrag", "isLimitY": true, )") + kModelFields + "}");
    // Each of the ten frames pitches by 3 degrees: 10, 7, 4, 1, then -2, which the late limit
    // brings back to 0.1. Every later step dips below zero again and is corrected in the same
    // frame.
    Drag({0, 300});
    EXPECT_TRUE(Turned(T("CamPos"), {0.1f, 0, 0}));
}

TEST_F(Gestures, without_the_limit_flag_the_plain_form_leaves_the_pivot_alone_late_in_the_frame)
{
    Start(std::string(R"({"type": "RotateWithDrag", )") + kModelFields + "}", "", "[-5, 20, 0]");
    app->Frames(2);
    EXPECT_TRUE(Turned(T("CamPos"), {-5, 20, 0}));
}

struct PinchCase {
    const char* name;
    float from, to; // finger distances in pixels
    float scale;
};

// The scale starts at 1 and changes by 0.01 a pixel. Going from 200 to 700 would give 6 and is
// held at 2; going from 400 to 100 would give -2 and is held at 1.
TEST_F(Gestures, a_pinch_scales_each_axis_by_the_change_in_finger_distance_within_the_bounds)
{
    const PinchCase cases[] = {
        {"spreading by 50 px adds 0.5", 200, 250, 1.5f},
        {"spreading far stops at 2", 200, 700, 2},
        {"squeezing stops at 1", 400, 100, 1},
    };
    for (const char* type : {"PinchZoom", "PinchZoom1"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(type) + ": " + c.name);
            // Each pinch form marks its own drag form on the same object, so the two must be
            // paired correctly for the isZoom check below.
            const char* drag = std::string(type) == "PinchZoom" ? "RotateWithDrag" : "RotateWithDrag1";
            Start(std::string(R"({"type": ")") + type + R"(", "content": "Content", "isModel": true}, {"type": ")" +
                  drag + R"(", )" + kModelFields + "}");
            // Each finger takes half of the change in opposite directions, so the midpoint stays
            // at 540 and only the distance varies.
            float d = c.to - c.from;
            Frame({Touch{0, {540 - c.from / 2, 960}, {}, TouchPhase::Began},
                   Touch{1, {540 + c.from / 2, 960}, {}, TouchPhase::Began}});
            Frame({Touch{0, {540 - c.to / 2, 960}, {-d / 2, 0}, TouchPhase::Moved},
                   Touch{1, {540 + c.to / 2, 960}, {d / 2, 0}, TouchPhase::Moved}});
            Vec3 s = T("Content").localScale();
            EXPECT_NEAR(s.x, c.scale, 1e-5);
            EXPECT_NEAR(s.y, c.scale, 1e-5);
            EXPECT_NEAR(s.z, c.scale, 1e-5);
            auto* gesture = app->Find("Gesture");
            // The two branches yield pointers to different classes, so one is cast to the shared
            // base to give the conditional a single type.
            vantrel::DragGesture* marked = std::string(type) == "PinchZoom"
                                      ? static_cast<vantrel::DragGesture*>(gesture->GetComponent<vantrel::RotateWithDrag>())
                                      : gesture->GetComponent<vantrel::RotateWithDrag1>();
            EXPECT_TRUE(marked->isZoom);
            // A frame without fingers ends the pinch, and the mark on the drag must go with it.
            Frame({});
            EXPECT_FALSE(marked->isZoom);
        }
}

TEST_F(Gestures, a_pinch_beside_a_scroll_view_pauses_it_while_two_fingers_touch)
{
    Start(R"({"type": "PinchZoom", "content": "Content"}, {"type": "ScrollRect"})");
    auto* scroll = app->Find("Gesture")->GetComponent<ScrollRect>();
    Frame({Touch{0, {400, 960}, {}, TouchPhase::Began}, Touch{1, {600, 960}, {}, TouchPhase::Began}});
    EXPECT_FALSE(scroll->enabled());
    // Only one touch is reported now, and this alone has to enable the scroll view again.
    Frame({Touch{0, {400, 960}, {}, TouchPhase::Ended}});
    EXPECT_TRUE(scroll->enabled());
}

TEST_F(Gestures, the_android_turn_follows_one_finger_until_the_reset_seventy_seconds_after_start)
{
    Start(R"({"type": "RotateModelAndroid", "Content": "Content", "ModelRotate": "Content/Model"})");
    // The flag is static and shared by all instances, so this start value depends on the reset of
    // the app statics in Start.
    EXPECT_TRUE(vantrel::RotateModelAndroid::Drag);
    Drag({10, 0}, 1);
    EXPECT_TRUE(Turned(T("Gesture"), {0, -2, 0}));
    T("Content/Model").SetEulerAngles({0, 40, 0});

    ASSERT_TRUE(app->engine->RunFor(70.0).ok());
    EXPECT_FALSE(vantrel::RotateModelAndroid::Drag);
    Vec3 s = T("Content").localScale();
    EXPECT_EQ(s.x, 136);
    EXPECT_EQ(s.y, 136);
    EXPECT_EQ(s.z, 136);
    // The yaw of 40 degrees given to the model before the wait makes this reset visible.
    EXPECT_TRUE(Turned(T("Content/Model"), {0, 0, 0}));
    Drag({10, 0}, 1);
    // The angle is still the -2 from the first drag: with the flag off, the second drag added
    // nothing.
    EXPECT_TRUE(Turned(T("Gesture"), {0, -2, 0}));

    // `newgame` on any instance allows turning again.
    ASSERT_TRUE(CallOperation(*app->Find("Gesture")->GetComponent<vantrel::RotateModelAndroid>(), "newgame", {}).ok());
    Drag({10, 0}, 1);
    // Turns add up on the object: another 10 pixels at 0.2 degrees each take it from -2 to -4.
    EXPECT_TRUE(Turned(T("Gesture"), {0, -4, 0}));
}

} // namespace
