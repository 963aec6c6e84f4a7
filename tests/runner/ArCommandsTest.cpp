// The runner's marker reports and its expectations on components, statics, layers, parents and
// poses, on small scenes made here.
#include "RunScript.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Feeds short scripts to the runner on a project written to disk and compares the exit status and
// one message of each run. SetUp writes the scene that most tests share; a test that needs another
// one writes Main again before it calls Check. Check gives each script clean statics and a new
// data folder, so the cases of a test share nothing but the project. In these tables status 0 is a
// passing run, 1 an expectation or wait that did not hold, and 2 a script or scene that is itself
// wrong.
class ArCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppStatics();
        // The Speaker object names this clip by its path inside the project, so the file has to be
        // there before a script loads the scene.
        project.File("assets/sounds/beep.wav", ReadText(fs::path(VANTREL_SOURCE_DIR) / "tests/data/audio/beep.wav"));
        // The raw string leaves the backslashes to JSON: Progress holds a real line break, and
        // Page holds #1 "A" a\b. Deep sits on layer 3 below two objects on layer 8, and Posed is
        // both turned and scaled, so that layer and pose checks have something to tell apart.
        project.Scene("Main", R"([
            {"name": "Canvas", "children": [
                {"name": "Progress", "components": [{"type": "Text", "text": "Preparing.\n0%",
                                                     "color": [0.5, 0.25, 1, 1]}]},
                {"name": "Page", "components": [{"type": "Text", "text": "#1 \"A\" a\\b"}]},
                {"name": "Close"}]},
            {"name": "Marker", "components": [{"type": "ImageTargetBehaviour", "targetName": "g1v1_01"}]},
            {"name": "Plain"},
            {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "assets/sounds/beep.wav"}]},
            {"name": "Muted", "components": [{"type": "AudioSource", "enabled": false}]},
            {"name": "Hub", "components": [{"type": "SystemLock", "closebtn": "Canvas/Close"}]},
            {"name": "Content", "layer": 8, "children": [
                {"name": "Hidden", "active": false, "layer": 8, "children": [{"name": "Deep", "layer": 3}]}]},
            {"name": "Posed", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
             "children": [{"name": "Child", "transform": {"position": [1, 0, 0], "rotation": [0, 0, -90]}}]}])");
    }

    // Runs each script on a fresh data root.
    struct Case {
        // One command per line. Messages count lines from 1, so a fault in the second command
        // starts with "-:2:".
        const char* script;
        int status;
        const char* message; // found in the error output (or, for a passing run, in the output)
    };
    // Runs the cases in order and goes on after a failed one, since it uses only EXPECT checks;
    // the trace names the script that failed.
    void Check(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            // SetUp's reset covers only the first case; without this one, statics set by one
            // script would still be there for the next.
            ResetAppStatics();
            auto outcome = RunScript(project, FreshFolder("vantrel-data"), c.script);
            EXPECT_EQ(outcome.status, c.status) << outcome.err;
            const std::string& where = c.status == 0 ? outcome.out : outcome.err;
            // An empty message is found in any text, so such a case checks the status alone.
            EXPECT_NE(where.find(c.message), std::string::npos) << where;
        }
    }

    // Lives as long as one test, so a scene written by the test body replaces SetUp's for the
    // later runs of that test only.
    TempProject project;
};

} // namespace

TEST_F(ArCommandsTest, marker_reports_reach_the_image_target_in_the_frame_they_run)
{
    // No script here runs a frame between the report and the expectation, so the report must have
    // landed at once. Words are taken in either case, and an info may be a number: 4 reads back as
    // INSUFFICIENT_FEATURES, while 77 has no name and reads back as 77. The last case fails on
    // purpose, to show that the status really is compared.
    Check({
        {"marker found Marker\nexpect field Marker ImageTargetBehaviour status TRACKED\n"
         "expect field Marker ImageTargetBehaviour statusInfo NORMAL\n",
         0, ""},
        {"marker Marker extended_tracked relocalizing\nexpect field Marker ImageTargetBehaviour status EXTENDED_TRACKED\n"
         "expect field Marker ImageTargetBehaviour statusInfo RELOCALIZING\n",
         0, ""},
        {"marker Marker LIMITED 4\nexpect field Marker ImageTargetBehaviour statusInfo INSUFFICIENT_FEATURES\n"
         "marker Marker detected 77\nexpect field Marker ImageTargetBehaviour statusInfo 77\n",
         0, ""},
        {"marker found Marker\nmarker lost Marker\nexpect field Marker ImageTargetBehaviour status NO_POSE\n", 0, ""},
        {"marker Marker tracked\nexpect field Marker ImageTargetBehaviour status NO_POSE\n", 1,
         "-:2: expected 'Marker' ImageTargetBehaviour.status to hold \"NO_POSE\", found \"TRACKED\""},
    });
}

TEST_F(ArCommandsTest, a_bad_marker_line_is_a_usage_error_at_that_line)
{
    // The first script opens with a good line, which shows that the error carries the line of the
    // bad command and not of the script's start. Arguments are counted after the command's own
    // words: "marker found" alone has 0, "marker Marker" has 1.
    Check({
        {"frames 1\nmarker Plain tracked\n", 2, "-:2: marker: 'Plain' has no ImageTargetBehaviour"},
        {"marker found Nowhere\n", 2, "-:1: marker: no object 'Nowhere' to report a marker status for"},
        {"marker Marker flying\n", 2,
         "-:1: marker: expected a status no_pose, limited, detected, tracked or extended_tracked, got 'flying'"},
        {"marker Marker tracked sleepy\n", 2, "-:1: marker: expected a status info (normal, unknown"},
        {"marker Marker tracked normal more\n", 2, "-:1: marker: expected PATH STATUS [INFO], got 4 arguments"},
        {"marker Marker\n", 2, "-:1: marker: expected PATH STATUS [INFO], got 1 argument"},
        {"marker found\n", 2, "-:1: marker found: expected PATH, got 0 arguments"},
    });
}

TEST_F(ArCommandsTest, expect_field_compares_each_kind_of_value_by_its_own_rule)
{
    // Numbers have a small tolerance: 1.00001 passes for scaleFactor, but 25.01 does not pass for
    // 25. Other kinds are strict: 0 is not false, an empty reference is "none" and not "null", and
    // a text must match to its end. A value of the wrong shape, such as not-json for a colour, is
    // a mismatch with status 1; an unknown field or type, or a missing argument, is status 2. A
    // known component that the object lacks is status 1.
    Check({
        // Numbers as floats, booleans, texts with a newline, references and colours as lists.
        {"expect field Hub SystemLock fontSize 25.0\nexpect field Hub SystemLock scaleFactor 1.00001\n"
         "expect field Hub SystemLock isControlUI false\nexpect field Hub SystemLock closebtn Canvas/Close\n"
         "expect field Hub SystemLock imageTarget none\n"
         "expect field Canvas/Progress Text text \"Preparing.\\n0%\"\n"
         "expect field Canvas/Progress Text color [0.5, 0.25, 1, 1.0]\n"
         "expect field Marker ImageTargetBehaviour targetName g1v1_01\n",
         0, ""},
        {"expect field Hub SystemLock fontSize 25.01\n", 1,
         "-:1: expected 'Hub' SystemLock.fontSize to hold \"25.01\", found \"25\""},
        {"expect field Hub SystemLock isControlUI 0\n", 1, "found \"false\""},
        {"expect field Hub SystemLock closebtn Canvas\n", 1, "found \"Canvas/Close\""},
        {"expect field Hub SystemLock imageTarget null\n", 1, "found \"none\""},
        {"expect field Canvas/Progress Text color [0.5, 0.25, 1]\n", 1, "found \"[0.5,0.25,1,1]\""},
        {"expect field Canvas/Progress Text color not-json\n", 1, "found \"[0.5,0.25,1,1]\""},
        {"expect field Canvas/Progress Text text Preparing.\n", 1, "found \"Preparing.\n0%\""},
        {"expect field Hub SystemLock nothing 1\n", 2, "-:1: expect field: SystemLock has no field or property 'nothing'"},
        {"expect field Hub Nonsense x 1\n", 2, "-:1: expect field: unknown component type 'Nonsense'"},
        {"expect field Plain SystemLock fontSize 25\n", 1, "-:1: expect field: no SystemLock on 'Plain'"},
        {"expect field Hub SystemLock fontSize\n", 2, "-:1: expect field: expected PATH COMPONENT FIELD VALUE, got 3 arguments"},
    });
}

TEST_F(ArCommandsTest, read_only_properties_read_like_fields_and_wait_field_runs_frames_until_one_holds)
{
    // The source plays without being told to. Six frames move its time to 0.1, so a frame is 1/60
    // s, and the time is 0 again once the clip has ended. A field that does not exist stops the
    // wait with a usage error instead of using up its time.
    Check({
        {"expect field Speaker AudioSource isPlaying true\nexpect field Speaker AudioSource time 0\n"
         "frames 6\nexpect field Speaker AudioSource time 0.1\n"
         "wait field Speaker AudioSource isPlaying false\nexpect field Speaker AudioSource time 0\n",
         0, ""},
        {"expect field Speaker AudioSource isPlaying false\n", 1,
         "-:1: expected 'Speaker' AudioSource.isPlaying to hold \"false\", found \"true\""},
        {"wait field Speaker AudioSource nothing 1\n", 2, "-:1: wait field: AudioSource has no field or property 'nothing'"},
    });
}

TEST_F(ArCommandsTest, a_wait_for_a_field_that_never_holds_fails_with_the_last_value_it_saw)
{
    // Nothing after the first line reports a new status, so TRACKED stays and the wait can only
    // end at its limit of 20 s. The message then gives the value last read, at the line of the
    // wait.
    Check({
        {"marker found Marker\nwait field Marker ImageTargetBehaviour status NO_POSE\n", 1,
         "-:2: waited 20 s for 'Marker' ImageTargetBehaviour.status to hold \"NO_POSE\"; it holds \"TRACKED\""},
    });
}

TEST_F(ArCommandsTest, scene_data_cannot_set_a_read_only_property)
{
    // Replaces the scene from SetUp. The same isPlaying that "expect field" can read is refused as
    // an unknown field when scene data tries to set it.
    project.Scene("Main", R"([{"name": "Speaker", "components": [{"type": "AudioSource", "isPlaying": true}]}])");
    // The message names the scene file and object, not a script line, because the fault lies in
    // the data.
    Check({{"frames 1\n", 2, "scenes/Main.json: Speaker: AudioSource: unknown field 'isPlaying' on AudioSource"}});
}

TEST_F(ArCommandsTest, expect_static_reads_a_registered_static_as_text)
{
    // The scripts set nothing first, so these are the values right after the scene has loaded. A
    // static that refers to an object reads as that object's path, here Hub, which carries the
    // SystemLock; one that refers to nothing reads as "none".
    Check({
        {"expect static SystemLock.isLock false\nexpect static SystemLock.systemLock Hub\n"
         "expect static SystemLock.tempLock none\nexpect static SystemLock.objManager none\n",
         0, ""},
        {"expect static SystemLock.isLock true\n", 1, "-:1: expected SystemLock.isLock = \"true\", found \"false\""},
        {"expect static SystemLock.nothing 1\n", 2, "-:1: expect static: no registered static 'SystemLock.nothing'"},
    });
}

TEST_F(ArCommandsTest, expect_layer_covers_the_whole_subtree_and_names_the_first_object_off_it)
{
    // Content and Hidden are both on layer 8, yet the check of Content fails because of Deep, so
    // the walk also goes below inactive objects. In the third case Hidden itself passes as "Lock"
    // and only Deep is reported, so that name stands for layer 8. An object without a layer in its
    // data, such as Plain, is on Default. 32 is the first number past the allowed range.
    Check({
        {"expect layer Content/Hidden/Deep 3\nexpect layer Plain Default\n", 0, ""},
        {"expect layer Content 8\n", 1,
         "-:1: expected 'Content' and everything below it on layer 8, found 'Content/Hidden/Deep' on layer 3"},
        {"expect layer Content/Hidden Lock\n", 1, "found 'Content/Hidden/Deep' on layer 3"},
        {"expect layer Content 32\n", 2, "-:1: expect layer: expected a layer from 0 to 31, got '32'"},
        {"expect layer Content Nowhere\n", 2, "-:1: expect layer: no layer is named 'Nowhere'"},
    });
}

TEST_F(ArCommandsTest, expect_parent_names_a_parent_or_none_and_expect_enabled_reads_a_component_flag)
{
    // An object at the top of the scene has the parent "none", both as an expected value and in
    // the failure message. The flag must be written true or false; any other word, such as yes, is
    // a usage error and not a mismatch.
    Check({
        {"expect parent Content/Hidden/Deep Content/Hidden\nexpect parent Content none\n"
         "expect enabled Speaker AudioSource true\nexpect enabled Muted AudioSource false\n",
         0, ""},
        {"expect parent Content/Hidden Plain\n", 1,
         "-:1: expected the parent of 'Content/Hidden' to be 'Plain', found 'Content'"},
        {"expect parent Content Plain\n", 1, "found 'none'"},
        {"expect enabled Muted AudioSource true\n", 1,
         "-:1: expected the AudioSource on 'Muted' to be enabled, found it disabled"},
        {"expect enabled Muted AudioSource yes\n", 2, "-:1: expect enabled: expected true or false, got 'yes'"},
    });
}

TEST_F(ArCommandsTest, expect_pose_checks_local_and_world_values_within_a_small_tolerance)
{
    // Child's world position follows from its parent: local (1, 0, 0) is scaled by 2 to (2, 0, 0),
    // turned 90 degrees about y to (0, 0, -2), then moved by (1, 2, 3) to (1, 2, 1). Angles match
    // across full turns, so 270.0005 passes for -90. The scale tolerance lies between 0.0009,
    // which passes, and 0.002, which fails.
    Check({
        {"expect pose Posed local position 1 2 3\nexpect pose Posed world euler 0 90 0\n"
         "expect pose Posed/Child local euler 0 0 -90\nexpect pose Posed/Child local euler 360 -360 270.0005\n"
         "expect pose Posed/Child world position 1 2 1\nexpect pose Posed/Child world scale 2 2 2\n"
         "expect pose Posed/Child local scale 1 1 1.0009\n",
         0, ""},
        {"expect pose Posed/Child world position 3 2 3\n", 1,
         "-:1: expected the world position of 'Posed/Child' to be (3, 2, 3), found (1, 2, 1)"},
        {"expect pose Posed/Child local scale 1 1 1.002\n", 1, "found (1, 1, 1)"},
        {"expect pose Posed/Child local euler 0 0 89\n", 1, "expected the local euler"},
        {"expect pose Posed sideways position 1 2 3\n", 2, "-:1: expect pose: expected local or world, got 'sideways'"},
        {"expect pose Posed local size 1 2 3\n", 2, "-:1: expect pose: expected position, euler or scale, got 'size'"},
        {"expect pose Posed local position 1 2 x\n", 2, "-:1: expected a number, got 'x'"},
    });
}

// A "#" inside a line is part of a word, quoted or not; only a line starting with "#" is a comment.
TEST_F(ArCommandsTest, quoted_escapes_and_hashes_inside_a_line_are_part_of_its_words)
{
    // C++ removes one layer of backslashes before the script is read. The first two expectations
    // therefore ask for the same text, once as bare words and once quoted with escapes. In the
    // last case the script holds two backslashes before the n, which mean a backslash and a
    // letter, not a line break, so the text does not match.
    Check({
        {"  # a comment line\nexpect text Canvas/Page #1 \"A\" a\\b\n"
         "expect text Canvas/Page \"#1 \\\"A\\\" a\\\\b\"\nexpect text Canvas/Progress \"Preparing.\\n0%\"\n"
         "wait text Canvas/Progress \"Preparing.\\n0%\"\n",
         0, ""},
        // A backslash before any other character stays.
        {"expect text Canvas/Page \"#1 \\\"A\\\" a\\b\"\n", 0, ""},
        {"expect text Canvas/Page #2\n", 1, "-:1: expected 'Canvas/Page' to show \"#2\""},
        {"expect text Canvas/Progress \"Preparing.\\\\n0%\"\n", 1, "to show \"Preparing.\\n0%\""},
    });
}

// The content lock, driven through its real components: a found marker shows the content, a lost
// one locks it in front of the lock camera.
TEST_F(ArCommandsTest, a_found_then_lost_marker_locks_its_content_as_the_expectations_see_it)
{
    // Shape, its Part and the Close button all start inactive, so finding Shape and Close active
    // later proves that the components switched them on. Part starts on layer 3 to show that
    // locking moves the whole subtree to layer 8.
    project.Scene("Main", R"([
        {"name": "Hub", "components": [{"type": "SystemLock", "onLock": "Lock/Anchor", "closebtn": "UI/Close",
                                         "resetBtn": "UI/Reset", "backBtn": "UI/Back"}]},
        {"name": "Like", "components": [{"type": "LikeSystem"}]},
        {"name": "ModelPos"}, {"name": "CamPos"},
        {"name": "Lock", "children": [{"name": "Anchor", "transform": {"position": [0, 1.5, 4]}}]},
        {"name": "UI", "children": [{"name": "Close", "active": false}, {"name": "Reset", "active": false},
                                    {"name": "Back"}]},
        {"name": "Marker", "transform": {"position": [5, 0, 0]}, "components": [
            {"type": "ImageTargetBehaviour", "targetName": "page1"},
            {"type": "ObjectManagerVDO", "assetName": "Shape", "isHasContent": true, "content": "Marker/Shape",
             "onMarker": "Marker"},
            {"type": "VDOTrackableEventHandler"}],
         "children": [{"name": "Shape", "active": false, "children": [{"name": "Part", "active": false, "layer": 3}]}]}])");
    // Finding the marker only makes the content ready to lock; losing it sets isLock. Locking
    // moves Shape under Lock/Anchor, so from then on the script must use its new path, and the
    // marker's ImageTargetBehaviour ends up disabled.
    Check({
        {"marker found Marker\nexpect active Marker/Shape\nexpect field Marker ObjectManagerVDO isLockReady true\n"
         "expect field Hub SystemLock imageTarget Marker\nexpect static SystemLock.isLock false\n"
         "marker lost Marker\nexpect static SystemLock.isLock true\nexpect static SystemLock.tempLock Lock/Anchor/Shape\n"
         "expect parent Lock/Anchor/Shape Lock/Anchor\nexpect layer Lock/Anchor/Shape 8\n"
         "expect enabled Marker ImageTargetBehaviour false\nexpect active UI/Close\n"
         "expect field Marker VDOTrackableEventHandler m_NewStatus 0\n",
         0, "Trackable Marker found"},
    });
}
