/*
 * Runs the `vantrel` runner in process and checks its contract with a script's writer: the help
 * text, the exit status (0 for success, 1 for an expectation that fails, 2 for bad usage or data)
 * and the wording of the errors. The fixture writes a small scene on top of the base fixture's
 * data root, and a test may replace that scene or add another before it starts a run. Scripts go
 * in as text and come back as a status with the two output streams. Several tests loop over tables
 * of cases; those make a new data root for each case, so that what one run writes does not reach
 * the next.
 */
#include "RunScript.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <sstream>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class RunnerTest : public ScriptRunTest {
protected:
    // The base set-up resets the statics and makes `data` before the scene is written.
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // Title's text is not ASCII, so the expectations on it also check that UTF-8 passes
        // unchanged from scene and script to the messages. Hidden is an inactive button, for the
        // refusal to press it, and Go hides Title, which gives a press something to show for
        // itself.
        project.Scene("Main", R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "สวัสดี"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
            {"name": "Go", "components": [{"type": "Button", "onClick": [
                {"target": "Canvas/Title", "operation": "SetActive", "argument": false}]}]}]}])");
    }
};

} // namespace

// Looks for each command with its arguments as the help spells them, so a changed argument list
// fails here until the table follows. The last entry contains a line break and the indent after
// it, and so also pins how the help wraps that setting's text.
TEST_F(RunnerTest, help_lists_every_command)
{
    // `--help` is the sole argument: no project, data root or script is given, and the input is
    // empty.
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(vantrel::RunnerMain({"--help"}, in, out, err), 0);
    for (const char* command : {"frames N", "seconds S", "press PATH", "type PATH TEXT", "toggle PATH on|off",
                                "slide PATH VALUE", "choose PATH INDEX", "key NAME", "call PATH COMPONENT OPERATION",
                                "dump [PATH]", "scene", "prefs", "pref KEY VALUE", "expect scene NAME",
                                "expect log TEXT", "expect active PATH", "expect inactive PATH",
                                "expect text PATH TEXT", "expect pref KEY VALUE", "expect file FILE", "wait log TEXT",
                                "wait scene NAME", "wait text PATH TEXT", "quit", "marker PATH STATUS [INFO]",
                                "marker found PATH", "marker lost PATH", "expect field PATH COMPONENT FIELD VALUE",
                                "expect static TYPE.NAME VALUE", "expect layer PATH LAYER", "expect parent PATH PARENT",
                                "expect pose PATH local|world position|euler|scale X Y Z",
                                "expect enabled PATH COMPONENT true|false", "wait field PATH COMPONENT FIELD VALUE",
                                "capture FILE", "expect pixel X Y R G B [TOLERANCE]", "expect png FILE WIDTH HEIGHT",
                                "focus=ok|refuse", "bundle.slice=BYTES", "screen=WIDTHxHEIGHT", "layer.N=NAME",
                                "expect children PATH COUNT [TEXT]...", "expect no log TEXT [FRAMES]",
                                "print PATH FIELD", "print time", "within PATH", "end ",
                                "in the years\n                                         1700 to 2200"})
        EXPECT_NE(out.str().find(command), std::string::npos) << command;
}

TEST_F(RunnerTest, a_script_drives_the_app_and_exit_status_tells_the_outcome)
{
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"expect scene Main\nexpect text Canvas/Title สวัสดี\npress Canvas/Go\nexpect inactive Canvas/Title\n", 0, ""},
        {"expect scene Other\n", 1, "-:1: expected scene 'Other', found 'Main'"},
        {"frames 1\n\n# a comment\nexpect text Canvas/Title hello\n", 1,
         "-:4: expected 'Canvas/Title' to show \"hello\", found \"สวัสดี\""},
        {"press Canvas/Hidden\n", 1, "-:1: the object at 'Canvas/Hidden' is not active"},
        {"press Canvas/Nowhere\n", 1, "-:1: no object at 'Canvas/Nowhere' in scene 'Main'"},
        {"jump 3\n", 2, "-:1: unknown command 'jump'"},
        {"frames many\n", 2, "-:1: frames: expected N to be a whole number of at least 0, got 'many'"},
        {"wait for it\n", 2, "-:1: wait: expected log, scene, text or field, got 'for'"},
        {"expect\n", 2,
         "-:1: expect: expected scene, log, no log, active, inactive, children, text, pref, file, field, static, "
         "layer, parent, pose, enabled, pixel, png, picture, gallery or shares"},
        {"expect text Canvas/Title\n", 2, "-:1: expect text: expected PATH TEXT, got 1 argument"},
        {"pref Poll true\nexpect pref Poll true\nexpect pref Poll false\n", 1,
         "-:3: expected preference 'Poll' = 'false', found 'true'"},
        {"pref A 1\nexpect file prefs.json\nexpect file nothing.txt\n", 1,
         "-:3: expected the file 'nothing.txt' under the data root, found none"},
        {"quit\nexpect scene Other\n", 0, ""},
    };
    for (const auto& c : cases) {
        // Calls `RunScript` with a new folder instead of the fixture's `Run`, so that preferences
        // set by one case, such as Poll, are not found by a later one.
        auto outcome = RunScript(project, FreshFolder("vantrel-data"), c.script);
        EXPECT_EQ(outcome.status, c.status) << c.script << outcome.err;
        // Cases that pass have an empty message, which is found in any text; for them the status
        // decides.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.script << " -> " << outcome.err;
    }
}

// The run starts in Main, which is sound, and its script does not go to Broken. The error has to
// come from a check of the project's other scenes before the run, not from loading the scene on
// the way.
TEST_F(RunnerTest, bad_scene_data_stops_before_anything_is_written)
{
    // The fault is a click whose target exists but lacks the component it names. It sits three
    // levels deep, so that the message has to give the file, the object's full path and the field.
    project.Scene("Broken", R"([{"name": "Canvas", "children": [{"name": "Panel", "children": [
        {"name": "Send", "components": [{"type": "Button", "onClick": [
            {"target": "Canvas", "component": "SceneManager", "operation": "GotoScene"}]}]}]}]}])");
    auto outcome = Run("frames 1\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("scenes/Broken.json: Canvas/Panel/Send: Button.onClick: no SceneManager on 'Canvas'"),
              std::string::npos)
        << outcome.err;
    // `data` was made fresh in `SetUp` and is empty, so even a single file or folder written
    // before the check would show here.
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(RunnerTest, log_lines_go_to_standard_output_whole)
{
    // Takes the place of the scene from `SetUp`, since the operation needs a SceneManager.
    project.Scene("Main", R"([{"name": "SM", "components": [{"type": "SceneManager"}]}])");
    auto outcome = Run("call SM SceneManager GotoURL https://example.org/?q=a b\nexpect log example.org\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Application.OpenURL: https://example.org/?q=a b\n"), std::string::npos) << outcome.out;
}

// `LoadPlayer` logs the path it looked at, which shows whether `d1` was resolved against the
// working directory. `expect file` is given a folder here, and a folder under the data root
// satisfies it.
TEST_F(RunnerTest, a_relative_data_root_gives_absolute_paths_in_logs_and_files)
{
    project.Scene("Main", R"([{"name": "Keeper", "components": [{"type": "SaveM1"}]}])");
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It moves into `data`, so that `d1` lands
    // in the folder `TearDown` removes, and it is put back before the checks, so that later tests
    // start from the usual place.
    fs::current_path(data);
    auto outcome = RunScript(project, "d1", "call Keeper SaveM1 LoadPlayer\nexpect file persistent\n");
    fs::current_path(before);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const std::string absolute = (data / "d1" / "persistent" / "M1.fun").string();
    // There is no space between `in` and the path: the text is compared as the app logs it, so
    // adding one here would break the match.
    EXPECT_NE(outcome.out.find("Save file not found in" + absolute + "\n"), std::string::npos) << outcome.out;
}

// Each bad value stops the run with exit 2 and a message saying what was expected: options and the
// data root before the app runs at all, a script line when the run reaches it.
TEST_F(RunnerTest, usage_and_data_errors_exit_2_with_a_clear_message)
{
    // `data` is a function and not a path because the scratch folder is made anew for each case
    // and does not exist yet when the table is built.
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& scratch)> data; // the data root, made ready in `scratch`
        std::vector<std::string> options;
        const char* script;
        const char* message;
    };
    // Returns the path without creating it, so that the loop can tell afterwards whether the run
    // did.
    auto fresh = [](const fs::path& scratch) { return scratch / "data"; };
    auto file = [](const fs::path& scratch) {
        WriteText(scratch / "file", "not a folder");
        return scratch / "file";
    };
    // The parent of this path is an ordinary file, so the folder cannot be created. It captures by
    // reference to reuse `file`, which has to outlive it; both are locals of the test.
    auto belowFile = [&](const fs::path& scratch) { return file(scratch) / "data"; };
    // Reading and entering stay allowed for owner, group and others, so the one thing that fails
    // is writing. The folder's name matters too: the loop knows this case by `read-only`.
    auto readOnly = [](const fs::path& scratch) {
        fs::create_directories(scratch / "read-only");
        fs::permissions(scratch / "read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        return scratch / "read-only";
    };
    // An empty path is a case apart from a missing folder and has a message of its own.
    auto none = [](const fs::path&) { return fs::path(); };
    // A case with an empty script has to fail before the app starts, and the loop checks more for
    // it. The cases with a script fail when the run gets there: `seconds nan` follows `frames 1`
    // and is reported at `-:2:`. Some messages are shortened where a neighbouring case already
    // checks the full text.
    const Case cases[] = {
        {"seconds nan", fresh, {}, "frames 1\nseconds nan\n", "-:2: seconds: expected seconds from 0 to 35791394, got 'nan'"},
        {"seconds inf", fresh, {}, "seconds inf\n", "-:1: seconds: expected seconds from 0 to"},
        {"seconds 1e300", fresh, {}, "seconds 1e300\n", "-:1: seconds: expected seconds from 0 to"},
        {"seconds -3", fresh, {}, "seconds -3\n", "-:1: seconds: expected seconds from 0 to 35791394, got '-3'"},
        {"a slider value beyond a float", fresh, {}, "slide Canvas/Title 1e300\n",
         "-:1: slide: expected a finite number in the range of a float, got '1e300'"},
        {"a frame time of 1e-300", fresh, {"--frame-time", "1e-300"}, "",
         "vantrel: --frame-time takes seconds from 0.0001 to 1, got '1e-300'"},
        {"a frame time with trailing text", fresh, {"--frame-time", "0.5s"}, "", "vantrel: --frame-time takes seconds"},
        {"an unknown reachability", fresh, {"--set", "reachability=fast"}, "",
         "vantrel: --set reachability takes none, carrier or wifi, got 'fast'"},
        {"an unknown location setting", fresh, {"--set", "location=maybe"}, "",
         "vantrel: --set location takes on, off or fail, got 'maybe'"},
        {"a location fix that is no fix", fresh, {"--set", "location.fix=north"}, "",
         "vantrel: --set location.fix takes LAT,LON[,ALT], got 'north'"},
        {"a location fix with a NaN", fresh, {"--set", "location.fix=1,nan"}, "",
         "vantrel: --set location.fix takes LAT,LON[,ALT], got '1,nan'"},
        {"an unknown focus answer", fresh, {"--set", "focus=maybe"}, "",
         "vantrel: --set focus takes ok or refuse, got 'maybe'"},
        {"a bundle slice of no bytes", fresh, {"--set", "bundle.slice=0"}, "",
         "vantrel: --set bundle.slice takes a number of bytes above 0, got '0'"},
        {"a bundle slice with a unit", fresh, {"--set", "bundle.slice=4MB"}, "", "vantrel: --set bundle.slice takes"},
        {"a screen size that is no size", fresh, {"--set", "screen=1080"}, "",
         "vantrel: --set screen takes WIDTHxHEIGHT in whole pixels of 1 to 8192, got '1080'"},
        {"a screen too large to hold", fresh, {"--set", "screen=100000x100000"}, "",
         "vantrel: --set screen takes WIDTHxHEIGHT in whole pixels of 1 to 8192, got '100000x100000'"},
        {"a screen wider than the drawing library draws", fresh, {"--set", "screen=40000x10"}, "",
         "vantrel: --set screen takes WIDTHxHEIGHT"},
        {"an unknown gallery answer", fresh, {"--set", "gallery=maybe"}, "",
         "vantrel: --set gallery takes granted or denied, got 'maybe'"},
        {"a clock that is no time", fresh, {"--set", "clock=tomorrow"}, "",
         "vantrel: --set clock takes YYYY-MM-DDTHH:MM:SS[.FRACTION][Z|+HH:MM|-HH:MM] in the years 1700 to 2200, "
         "got 'tomorrow'"},
        {"a clock as a bare date", fresh, {"--set", "clock=2027-01-01"}, "", "vantrel: --set clock takes"},
        // A well-formed date outside the years is told the years, not only the format.
        {"a clock before the years", fresh, {"--set", "clock=1699-12-31T23:59:59Z"}, "",
         "in the years 1700 to 2200, got '1699-12-31T23:59:59Z'"},
        {"a clock after the years", fresh, {"--set", "clock=2201-01-01T00:00:00Z"}, "",
         "in the years 1700 to 2200, got '2201-01-01T00:00:00Z'"},
        {"an empty data root", none, {}, "", "vantrel: --data takes a folder, not an empty path"},
        {"a data root that is a file", file, {}, "", "is a file, not a folder"},
        {"a data root below a file", belowFile, {}, "", "lies below the file"},
        {"a data root that cannot be written", readOnly, {}, "", "cannot write in the data root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test and so one `SetUp`; without this, statics left by one run would
        // carry over to the next.
        ResetAppStatics();
        const fs::path scratch = FreshFolder("vantrel-bad-input");
        // Prepares the data root as well as naming it: `file` and `readOnly` write into the
        // scratch folder here, which has to happen before the rights are dropped below.
        const fs::path root = c.data(scratch);
        // Permissions do not bind root: the read-only case runs as an ordinary user then.
        const bool dropRights = geteuid() == 0 && root.filename() == "read-only";
        // Changes the effective user alone, so the process can still return to 0 afterwards. When
        // no rights are to be dropped, the first half of the condition is true and `seteuid` is
        // not called.
        ASSERT_TRUE(!dropRights || seteuid(65534) == 0);
        auto outcome = RunScript(project, root, c.script, c.options);
        // Has to come right after the run: the clean-up below, and the cases that follow, need the
        // first user's rights again.
        ASSERT_TRUE(!dropRights || seteuid(0) == 0);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // An empty script marks the cases that fail on an option or on the data root itself. For
        // those the output must be empty and `data` must not have been created.
        if (*c.script == '\0') {
            EXPECT_EQ(outcome.out, "") << "nothing runs before the error";
            EXPECT_FALSE(fs::exists(scratch / "data"));
        }
        fs::permissions(scratch, fs::perms::owner_all);
        std::error_code ec;
        // Entries in a folder cannot be removed without the right to write in it, so that right is
        // given back before the removal. Most cases have no such folder; the error code takes that
        // failure, where the other overload would throw and end the test.
        fs::permissions(scratch / "read-only", fs::perms::owner_all, ec);
        fs::remove_all(scratch, ec);
    }
}
