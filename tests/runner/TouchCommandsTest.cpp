// The runner's touch commands: the touches each gesture gives each frame, taps on objects through
// the right camera, raw touches, and the GUI's draw list.

#include "runner/Runner.hpp"

#include "platform/core/registry.hpp"
#include "platform/gui/gui.hpp"
#include "platform/input/input.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;
using namespace engine;
namespace fs = std::filesystem;

namespace {

// The names are the same words that the `touch` command takes for its phases, so the expected
// frames read like the scripts. The switch has no default, which lets a compiler warn when a phase
// is added; the "?" covers a value outside the enumeration.
const char* PhaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "canceled";
    }
    return "?";
}

// One line per frame: each touch as "finger phase x y dx dy", or "none".
std::vector<std::string> touchFrames;

class TouchRecorder : public Component {
public:
    // The engine calls this once a frame during the run. The result goes to a global because the
    // test has no hold on the component, which lives in the runner's scene, and reads the frames
    // after the run is over.
    void Update() override
    {
        std::string line;
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            if (!line.empty())
                line += "; ";
            line += std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " " + FloatText(t.position.x) + " " +
                    FloatText(t.position.y) + " " + FloatText(t.deltaPosition.x) + " " +
                    FloatText(t.deltaPosition.y);
        }
        // A frame without touches is recorded too, as "none", so the list keeps one entry for each
        // update and a gap inside a gesture would show up.
        touchFrames.push_back(line.empty() ? "none" : line);
    }
};
VANTREL_COMPONENT(TouchRecorder)

// A red button with a caption, logging its clicks.
class GuiProbe : public Component {
public:
    void OnGUI() override
    {
        // Colour and font size are set before the button is drawn because they apply to what is
        // drawn after them. The values, like the quotes in the caption, are there to be found
        // again in the output of `gui`.
        GUI::color = {255, 0, 0, 0.5f};
        GUI::skin.button.fontSize = 25;
        if (GUI::Button({100, 100, 200, 50}, "Label \"1\""))
            Debug::Log("probe clicked");
    }
};
VANTREL_COMPONENT(GuiProbe)

struct Outcome {
    // In these tests 0 means the script passed, 1 that a check or a lookup failed during the run,
    // and 2 that a command was used wrongly.
    int status;
    std::string out;
    std::string err;
};

Outcome RunScript(const TempProject& project, const std::string& script)
{
    // The "-" given to `--script` makes the runner read the script from the stream passed in,
    // which is why the messages below start with "-:" and a line number.
    std::vector<std::string> args{"run",  "--project", project.root.string(), "--data", FreshFolder("vantrel-data").string(),
                                  "--script", "-"};
    std::istringstream in(script);
    std::ostringstream out, err;
    // The runner is called as a function in the test's own process. That is how touchFrames can be
    // read afterwards, and also why static state has to be reset between runs.
    int status = vantrel::RunnerMain(args, in, out, err);
    return {status, out.str(), err.str()};
}

// The recorded frames from the first with a touch on.
std::vector<std::string> FromFirstTouch()
{
    // How many quiet frames come before a gesture is not part of what is tested, so they are
    // dropped. If no touch was recorded, the result is empty.
    auto first = std::find_if(touchFrames.begin(), touchFrames.end(), [](const auto& f) { return f != "none"; });
    return {first, touchFrames.end()};
}

class TouchCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's statics and the recorded frames outlive a test, so both are cleared before
        // the next one starts.
        ResetAppStatics();
        touchFrames.clear();
    }
    TempProject project;
};

// A main camera at the origin looking along +z sees (0, 0, 10) at the screen's centre, (540, 960);
// the camera "Ar" at (2, 0, 0) sees "Off" there.
const char* kCameraScene = R"([
    {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Ar", "transform": {"position": [2, 0, 0]}, "components": [{"type": "Camera"}]},
    {"name": "Flat", "components": [{"type": "Camera", "fieldOfView": 0}]},
    {"name": "Recorder", "components": [{"type": "TouchRecorder"}]},
    {"name": "Centre", "transform": {"position": [0, 0, 10]}},
    {"name": "Off", "transform": {"position": [2, 0, 10]}},
    {"name": "Behind", "transform": {"position": [0, 0, -5]}},
    {"name": "Far", "transform": {"position": [100, 0, 10]}}HUB])";

std::string CameraScene(bool hub)
{
    std::string scene = kCameraScene;
    // The marker has to go in both cases, since the scene is not valid JSON while it is there. The
    // hub's text brings its own leading comma because it follows the last object in the list.
    scene.replace(scene.find("HUB"), 3,
                  hub ? R"(, {"name": "Hub", "components": [{"type": "SystemLock", "arCam": "Ar"}]})" : "");
    return scene;
}

} // namespace

TEST_F(TouchCommandsTest, help_lists_the_touch_commands)
{
    std::istringstream in;
    std::ostringstream out, err;
    // Help needs neither a project nor a script, so the input stream is left empty.
    EXPECT_EQ(vantrel::RunnerMain({"--help"}, in, out, err), 0);
    for (const char* command : {"tap X Y", "tap object PATH [CAMERA]", "drag X1 Y1 X2 Y2 FRAMES [HOLD]",
                                "drag object FROM TO FRAMES [HOLD]", "drag through FRAMES X1 Y1 X2 Y2 [X Y]...",
                                "drag2 X1 Y1 X2 Y2 FRAMES", "pinch X Y D1 D2 FRAMES", "touch FINGER PHASE X Y [DX DY]",
                                "gui "})
        EXPECT_NE(out.str().find(command), std::string::npos) << command;
}

TEST_F(TouchCommandsTest, each_gesture_gives_its_touches_frame_by_frame)
{
    // A one-finger drag takes a frame to begin, FRAMES to move, HOLD to rest and one to end: "0 0
    // 10 0 1 2" gives 1 + 1 + 2 + 1 = 5. `drag2` puts its fingers 50 to either side of the given
    // point. The distances of `pinch` lie between the fingers: 100 to 200 around x = 540 takes
    // them from 490 and 590 to 440 and 640, 25 a frame each.
    struct Case {
        const char* script;
        std::vector<std::string> frames;
    } cases[] = {
        {"tap 10 20.5\n", {"0 began 10 20.5 0 0", "0 ended 10 20.5 0 0", "none"}},
        {"drag 0 0 100 -50 5\n",
         {"0 began 0 0 0 0", "0 moved 20 -10 20 -10", "0 moved 40 -20 20 -10", "0 moved 60 -30 20 -10",
          "0 moved 80 -40 20 -10", "0 moved 100 -50 20 -10", "0 ended 100 -50 0 0", "none"}},
        {"drag 5 5 5 5 1\n", {"0 began 5 5 0 0", "0 stationary 5 5 0 0", "0 ended 5 5 0 0", "none"}},
        // A hold keeps the finger still where it arrived before it lifts.
        {"drag 0 0 10 0 1 2\n",
         {"0 began 0 0 0 0", "0 moved 10 0 10 0", "0 stationary 10 0 0 0", "0 stationary 10 0 0 0", "0 ended 10 0 0 0",
          "none"}},
        // Through points: each leg in the same number of frames, every point reached at its leg's end.
        {"drag through 2 0 0 10 0 10 10\n",
         {"0 began 0 0 0 0", "0 moved 5 0 5 0", "0 moved 10 0 5 0", "0 moved 10 5 0 5", "0 moved 10 10 0 5",
          "0 ended 10 10 0 0", "none"}},
        // Between UI objects: from the centre of one to the centre of the other.
        {"drag object Canvas/From Canvas/To 2 1\n",
         {"0 began 100 100 0 0", "0 moved 150 100 50 0", "0 moved 200 100 50 0", "0 stationary 200 100 0 0",
          "0 ended 200 100 0 0", "none"}},
        {"drag2 500 500 500 600 2\n",
         {"0 began 450 500 0 0; 1 began 550 500 0 0", "0 moved 450 550 0 50; 1 moved 550 550 0 50",
          "0 moved 450 600 0 50; 1 moved 550 600 0 50", "0 ended 450 600 0 0; 1 ended 550 600 0 0", "none"}},
        {"pinch 540 960 100 200 2\n",
         {"0 began 490 960 0 0; 1 began 590 960 0 0", "0 moved 465 960 -25 0; 1 moved 615 960 25 0",
          "0 moved 440 960 -25 0; 1 moved 640 960 25 0", "0 ended 440 960 0 0; 1 ended 640 960 0 0", "none"}},
        // Raw touches run no frame; the next frame carries all of them, and then what is left.
        {"touch 0 began 5 5\ntouch 2 moved 7 8 1 -2\nframes 1\ntouch 2 ended 7 8\nframes 1\n",
         {"0 began 5 5 0 0; 2 moved 7 8 1 -2", "2 ended 7 8 0 0", "none"}},
        {"touch 0 began 5 5\nframes 2\n", {"0 began 5 5 0 0", "0 stationary 5 5 0 0"}},
    };
    // The canvas has the size of the screen and its children are placed from its centre, (540,
    // 960). From is therefore at (540 - 440, 960 - 860) = (100, 100) and To at (200, 100), the two
    // ends of the `drag object` case.
    project.Scene("Main", R"([{"name": "Recorder", "components": [{"type": "TouchRecorder"}]},
        {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Canvas"}], "children": [
            {"name": "From", "rect": {"anchoredPosition": [-440, -860], "sizeDelta": [20, 20]}},
            {"name": "To", "rect": {"anchoredPosition": [-340, -860], "sizeDelta": [20, 20]}}]}])");
    for (const auto& c : cases) {
        // The frames of the case before would otherwise still be at the front of the list and be
        // compared in place of the new ones.
        touchFrames.clear();
        auto outcome = RunScript(project, std::string(c.script) + "frames 1\n");
        ASSERT_EQ(outcome.status, 0) << c.script << outcome.err;
        auto frames = FromFirstTouch();
        // The trailing "frames 1" adds a quiet frame after each gesture.
        frames.resize(std::min(frames.size(), c.frames.size()));
        // Taking the smaller of the two sizes means the list is cut but never padded, so a gesture
        // that gives too few frames still fails here.
        EXPECT_EQ(frames, c.frames) << c.script;
    }
}

TEST_F(TouchCommandsTest, a_tap_on_an_object_goes_through_the_named_the_hubs_or_the_main_camera)
{
    // The last field is the first touch for status 0 and part of the error text otherwise. Off
    // lies straight ahead of Ar, so a touch at the exact centre, (540, 960), proves that Ar was
    // used; Main, 2 units to the left, would see it off centre. The message for Far stops at the
    // bracket, leaving its coordinates open.
    struct Case {
        bool hub;
        const char* script;
        int status;
        const char* tapOrMessage;
    } cases[] = {
        {false, "tap object Centre\n", 0, "0 began 540 960 0 0"},
        {false, "tap object Off Ar\n", 0, "0 began 540 960 0 0"},
        {true, "tap object Off\n", 0, "0 began 540 960 0 0"},
        {false, "tap object Behind\n", 1, "-:1: tap object: 'Behind' is behind the camera 'Main'"},
        {false, "tap object Far\n", 1, "-:1: tap object: 'Far' is off the screen at ("},
        // A camera that sees nothing (a field of view of 0) puts the object at NaN: no tap there.
        {false, "tap object Centre Flat\n", 1, "-:1: tap object: 'Centre' is off the screen at (NaN, NaN)"},
        {false, "tap object Centre Centre\n", 1, "-:1: tap object: the object at 'Centre' has no camera"},
        {false, "tap object Nowhere\n", 1, "-:1: no object at 'Nowhere' in scene 'Main'"},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, while this loop starts the runner for each case, so
        // the reset has to be repeated here.
        ResetAppStatics();
        touchFrames.clear();
        TempProject scene;
        scene.Scene("Main", CameraScene(c.hub));
        auto outcome = RunScript(scene, c.script);
        ASSERT_EQ(outcome.status, c.status) << c.script << outcome.err;
        if (c.status == 0) {
            auto frames = FromFirstTouch();
            // The next line reads the first entry, so an empty list has to stop the test before
            // that.
            ASSERT_FALSE(frames.empty()) << c.script;
            EXPECT_EQ(frames[0], c.tapOrMessage) << c.script;
        } else {
            EXPECT_NE(outcome.err.find(c.tapOrMessage), std::string::npos) << c.script << " -> " << outcome.err;
        }
    }
}

TEST_F(TouchCommandsTest, gui_prints_the_last_frames_draw_list_and_a_tap_clicks_a_gui_button)
{
    project.Scene("Main", R"([{"name": "Probe", "components": [{"type": "GuiProbe"}]}])");
    // GUI (150, 125) is the screen point (150, 1920 - 125).
    auto outcome = RunScript(project, "frames 1\ngui\ntap 150 1795\nexpect log probe clicked\ntap 150 1700\n"
                                      "expect log probe clicked\n");
    // The size and colour show that the draw list holds the values in force when the button was
    // drawn. Quotes inside the caption are printed with a backslash.
    EXPECT_NE(outcome.out.find("gui button rect=(100, 100, 200, 50) color=(255, 0, 0, 0.5) size=25 "
                               "text=\"Label \\\"1\\\"\"\n"),
              std::string::npos)
        << outcome.out;
    // Failure is the expected end of this script. The button covers GUI y from 100 to 150; screen
    // y 1795 is GUI 125 and hits it, while 1700 is GUI 220 and misses.
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("-:6: "), std::string::npos) << "the tap below the button clicks nothing: "
                                                             << outcome.err;
}

TEST_F(TouchCommandsTest, bad_touch_arguments_are_usage_errors)
{
    // The smallest values allowed differ: FRAMES starts at 1, since a drag needs a frame to move
    // in, while D1 and FINGER start at 0. `touch` takes 4 or 6 arguments, so 5, a DX without its
    // DY, is refused.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"drag 0 0 1 1 0\n", "-:1: drag: expected FRAMES to be a whole number of at least 1, got '0'"},
        {"pinch 1 1 -5 5 2\n", "-:1: pinch: expected D1 to be a finite number of at least 0, got '-5'"},
        {"tap 1 nan\n", "-:1: tap: expected Y to be a finite number, got 'nan'"},
        {"tap 1\n", "-:1: tap: expected X Y, got 1 argument"},
        {"tap object\n", "-:1: tap object: expected PATH [CAMERA], got 0 arguments"},
        {"drag2 0 0 1 1 many\n", "-:1: drag2: expected FRAMES to be a whole number of at least 1, got 'many'"},
        {"touch 0 flying 1 1\n", "-:1: touch: expected began, moved, stationary, ended or canceled, got 'flying'"},
        {"touch 0 began 1 1 2\n", "-:1: touch: expected FINGER PHASE X Y [DX DY], got 5 arguments"},
        {"touch -1 began 1 1\n", "-:1: touch: expected FINGER to be a whole number of at least 0, got '-1'"},
    };
    // An empty scene is enough, because these errors come from the arguments and not from any
    // object.
    project.Scene("Main", "[]");
    for (const auto& c : cases) {
        auto outcome = RunScript(project, c.script);
        EXPECT_EQ(outcome.status, 2) << c.script << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.script << " -> " << outcome.err;
    }
}
