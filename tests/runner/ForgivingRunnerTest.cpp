// The runner as a person at a keyboard meets it: going on after a mistake when asked to, messages
// that point at what was meant, the components of each object in a dump, repeated log lines printed
// once with their count, log levels, and waits that end when the load they wait on has failed.

#include "RunScript.hpp"

#include "platform/bundle/bundle.hpp"
#include "platform/core/registry.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;
using namespace engine;
namespace fs = std::filesystem;

namespace {

// Says the same line every frame, as a panel's state does, and a warning once.
class SaysStandby : public Component {
public:
    // `Describe` names the members that scripts may reach. `speed` is what the message for the
    // unknown field `nope` lists as the fields of the type, and `Warn` is reached through `call
    // Probe SaysStandby Warn`.
    static void Describe(TypeBuilder<SaysStandby>& t) { t.Field(VANTREL_MEMBER(SaysStandby, speed)).Op(VANTREL_MEMBER(SaysStandby, Warn)); }
    float speed = 1;
    // One line per Update is what the counts in the log test rest on: five frames in a row log
    // five equal lines, printed as `Standby (x5)`.
    void Update() override { Debug::Log("Standby"); }
    void Warn() { Debug::LogWarning("careful"); }
};
VANTREL_COMPONENT(SaysStandby)

// Opens the bundle file `bundle` at its start (a missing file fails the opening), and sets `speed`
// to 9 a number of frames later (`settleFrames`, none when negative): what a wait may be waiting for.
class OpensBundle : public Component {
public:
    // The scene's JSON fills `bundle` and `settleFrames`, while `speed` is the field the waits
    // watch. The `types` test expects the three in the order of these calls, so reordering them
    // changes its expected text. `opening` and `frames` stay undescribed, as inner state.
    static void Describe(TypeBuilder<OpensBundle>& t)
    {
        t.Field(VANTREL_MEMBER(OpensBundle, bundle)).Field(VANTREL_MEMBER(OpensBundle, settleFrames)).Field(VANTREL_MEMBER(OpensBundle, speed));
    }
    std::string bundle;
    int settleFrames = -1;
    float speed = 1;
    // The request is kept but `Update` does not read it, so a failed opening changes nothing in
    // this component. Whatever ends a wait early has to come from the runner's own view of the
    // load.
    void Start() override { opening = AssetBundle::LoadFromFileAsync(bundle); }
    void Update() override
    {
        // The counter is compared before it grows. With `settleFrames` 5 it is seen as 0, 1, 2, 3,
        // 4 and 5, so `speed` becomes 9 in the sixth Update. A negative value cuts the condition
        // short, and `speed` then stays at 1 for the whole run.
        if (settleFrames >= 0 && frames++ == settleFrames)
            speed = 9;
    }
    std::shared_ptr<AssetBundleCreateRequest> opening;
    int frames = 0;
};
VANTREL_COMPONENT(OpensBundle)

class ForgivingRunnerTest : public ScriptRunTest {
protected:
    // The base set-up comes first because it resets the app's statics and makes the data root. The
    // scene is written afterwards, before a test starts its first run.
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        project.Setting("screen", "100x200");
        // The expected messages spell out this tree: the roots are Probe and Canvas in this order,
        // Canvas holds Quiz and Score, and Score has no children. Probe's Text is disabled so that
        // a dump has a disabled component to mark. Renaming or adding an object here changes the
        // texts the tests look for.
        project.Scene("Main", R"([
            {"name": "Probe", "components": [{"type": "SaysStandby"}, {"type": "Text", "text": "hi", "enabled": false}]},
            {"name": "Canvas", "rect": {"sizeDelta": [100, 200]}, "components": [{"type": "Canvas"}], "children": [
                {"name": "Quiz", "rect": {"sizeDelta": [100, 200]}, "children": [
                    {"name": "Title", "components": [{"type": "Text", "text": "Quiz"}]}]},
                {"name": "Score"}]}])");
    }
};

// Counts the places where `part` starts, overlapping ones included, since the search resumes one
// character after each hit: "aa" is found twice in "aaa". The texts counted here, `-:` and
// `Standby`, cannot overlap themselves.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(ForgivingRunnerTest, a_script_stops_at_its_first_mistake_and_keep_going_reports_each_and_exits_with_the_first)
{
    const std::string script = "fram 2\n"
                               "expect scene Other\n"
                               "frames 1 2\n"
                               "expect text Canvas/Quiz/Title Quiz\n"
                               "print Canvas/Quiz/Title Text.text\n";
    Outcome stopped = Run(script);
    EXPECT_EQ(stopped.status, 2);
    // A message starts with the script's name and line, and the name is `-` because the script
    // comes from standard input. Counting `-:` therefore counts the reported mistakes.
    EXPECT_EQ(Count(stopped.err, "-:"), 1u) << stopped.err;
    EXPECT_EQ(stopped.out.find("print Canvas/Quiz/Title"), std::string::npos) << stopped.out;

    Outcome going = Run(script, {"--keep-going"});
    EXPECT_EQ(going.status, 2) << "the first failure is the mistyped command's";
    EXPECT_NE(going.err.find("-:1: unknown command 'fram'"), std::string::npos) << going.err;
    EXPECT_NE(going.err.find("-:2: expected scene 'Other', found 'Main'"), std::string::npos) << going.err;
    EXPECT_NE(going.err.find("-:3: frames: expected N, got 2 arguments"), std::string::npos) << going.err;
    EXPECT_EQ(Count(going.err, "-:"), 3u) << going.err;
    EXPECT_NE(going.out.find("print Canvas/Quiz/Title Text.text = Quiz"), std::string::npos) << going.out;

    // A failed expectation first: the run's status is 1 though a usage error follows.
    Outcome failedFirst = Run("expect scene Other\nframes x\n", {"--keep-going"});
    // This order is the one that tells the rule apart. In the script above the first, the last and
    // the highest status are all 2, while here the first is 1 and the last and highest are 2.
    EXPECT_EQ(failedFirst.status, 1) << failedFirst.err;
    EXPECT_NE(failedFirst.err.find("-:2: frames:"), std::string::npos) << failedFirst.err;
}

// Status 2 goes with lines that are wrong in themselves, such as an unknown command, a bad
// argument, an open quote, or a field or scene that does not exist. Status 1 goes with a path that
// leads to no object. Quote columns count from 1: in `type Canvas/Quiz/Title "open` the command
// takes columns 1 to 4 and the path 6 to 22, so the quote stands at 24.
TEST_F(ForgivingRunnerTest, errors_name_what_was_meant_or_what_is_there)
{
    // `message` is looked for as a part of the error output, so a case may give only the telling
    // piece of it, as the `txt` case does by leaving out the place.
    struct Case {
        std::string line;
        int status;
        std::string message;
    } cases[] = {
        {"fram 2", 2, "-:1: unknown command 'fram'; did you mean frames? usage: frames N"},
        {"expect txt Canvas/Quiz/Title Quiz", 2, "got 'txt'; did you mean expect text? usage: expect text PATH TEXT"},
        {"xyzzy", 2, "-:1: unknown command 'xyzzy' (vantrel --help lists the commands)"},
        {"frames 1 2", 2, "-:1: frames: expected N, got 2 arguments (usage: frames N)"},
        {"toggle Canvas/Quiz maybe", 2, "-:1: toggle: expected on or off, got 'maybe' (usage: toggle PATH on|off)"},
        {"expect text Canvas/Quizz/Title Quiz", 1,
         "-:1: no object at 'Canvas/Quizz/Title' in scene 'Main'; the children of 'Canvas' are Quiz, Score"},
        {"press Nowhere", 1, "-:1: no object at 'Nowhere' in scene 'Main'; the roots are Probe, Canvas"},
        {"expect text Canvas/Score/Deep x", 1, "-:1: no object at 'Canvas/Score/Deep' in scene 'Main'; 'Canvas/Score' has no children"},
        {"expect field Probe SaysStandby nope 1", 2,
         "-:1: expect field: SaysStandby has no field or property 'nope'; SaysStandby's fields: speed"},
        {"wait field Probe Text nope 1", 2, "-:1: wait field: Text has no field or property 'nope'; Text's fields: "},
        {"type Canvas/Quiz/Title \"open", 2, "-:1: the quote opened at column 24 is not closed"},
        {"expect text Canvas/Quiz/Title \"Quiz", 2, "-:1: the quote opened at column 31 is not closed"},
        {"wait scene Nowhere", 2, "-:1: wait scene: the project has no scene 'Nowhere'; its scenes are Main"},
    };
    // One run per line, so that a mistake does not end the run before the next case and the place
    // in a message is `-:1:`.
    for (const Case& c : cases) {
        Outcome outcome = Run(c.line + "\n");
        EXPECT_EQ(outcome.status, c.status) << c.line << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.line << "\n" << outcome.err;
    }
}

// A component line sits two spaces deeper than its object's line. In the whole scene Title is
// indented by four and its `[Text]` by six; Quiz has no components and so gets no such line.
TEST_F(ForgivingRunnerTest, dump_components_shows_each_objects_components_below_it)
{
    Outcome outcome = Run("dump --components\ndump --components Canvas/Quiz\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Probe \"hi\"\n  [SaysStandby] [Text disabled]\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("Canvas\n  [Canvas]\n  Quiz\n    Title \"Quiz\"\n      [Text]\n"), std::string::npos)
        << outcome.out;
    // With a path given, Quiz becomes the top of the dump and Title moves to an indent of two. The
    // whole-scene dump indents Title by four after the line break, so this text can come only from
    // the second command.
    EXPECT_NE(outcome.out.find("Quiz\n  Title \"Quiz\"\n    [Text]\n"), std::string::npos) << outcome.out;
}

// The script spans eight frames in three stretches: five frames, ended by the output of `print
// time`; one frame, ended by the warning; and two frames, ended by the end of the run.
TEST_F(ForgivingRunnerTest, a_line_logged_in_a_row_is_printed_once_with_its_count_and_levels_filter_the_log)
{
    const std::string script = "frames 5\nprint time\nframes 1\ncall Probe SaysStandby Warn\nframes 2\n";
    Outcome all = Run(script);
    ASSERT_EQ(all.status, 0) << all.err;
    // The pending line and its count have to be written before the command's own output, or the
    // time would appear ahead of the log lines that came before it.
    EXPECT_NE(all.out.find("Standby (x5)\ntime "), std::string::npos) << all.out;
    // A line logged once carries no count, and the warning between the stretches keeps 1 and 2
    // from being joined into `(x3)`.
    EXPECT_NE(all.out.find("\nStandby\n[warning] careful\nStandby (x2)\n"), std::string::npos) << all.out;
    // Eight logged lines, three printed: `(x5)`, the single one and `(x2)`.
    EXPECT_EQ(Count(all.out, "Standby"), 3u) << all.out;

    // The level is a lower bound: at `warning` the plain log lines go and the warning stays.
    Outcome warnings = Run(script, {"--log-level", "warning"});
    ASSERT_EQ(warnings.status, 0) << warnings.err;
    EXPECT_EQ(warnings.out.find("Standby"), std::string::npos) << warnings.out;
    EXPECT_NE(warnings.out.find("[warning] careful"), std::string::npos) << warnings.out;

    // `--quiet` goes further than the level above and drops the warning as well, yet leaves what
    // commands print.
    Outcome quiet = Run(script, {"--quiet"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out.find("Standby"), std::string::npos) << quiet.out;
    EXPECT_EQ(quiet.out.find("careful"), std::string::npos) << quiet.out;
    EXPECT_NE(quiet.out.find("time "), std::string::npos) << "the commands' own output stays";

    // Expectations read the whole log, whatever is printed.
    Outcome expected = Run("frames 3\nexpect log Standby\n", {"--quiet"});
    EXPECT_EQ(expected.status, 0) << expected.err;

    // The script is empty, so status 2 can come only from the option's value.
    Outcome bad = Run("", {"--log-level", "loud"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--log-level takes info, warning or error, got 'loud'"), std::string::npos) << bad.err;
}

// The wait is the second script line, hence `-:2:` in the messages. They name what was waited for,
// the failure that ended the wait and, for a field, the value it still holds.
TEST_F(ForgivingRunnerTest, a_wait_stops_soon_after_the_load_it_waits_on_failed_with_that_failures_line)
{
    // The data root is fresh and nothing puts this file there, so the opening is bound to fail.
    // The expected message quotes the same string, path included.
    const std::string missing = (data / "M1_1_Cube_Android.bundle3d").string();
    // Each call builds a project of its own in place of the fixture's, because the scene depends
    // on `settle`. The project is a local that lives until `RunScript` has returned. The missing
    // file's path is pasted into the JSON text as it is, without escaping.
    auto run = [&](int settle, const std::string& wait) {
        TempProject loading;
        loading.Scene("Main", R"([{"name": "Loader", "components": [{"type": "OpensBundle", "bundle": ")" + missing +
                                  R"(", "settleFrames": )" + std::to_string(settle) + "}]}]");
        return RunScript(loading, data, "print time\n" + wait + "\nprint time\n", {"--quiet"});
    };
    // With -1 the component never sets `speed`, so the field keeps its initial 1 and the message
    // ends with `it holds "1"`.
    Outcome failed = run(-1, "wait field Loader OpensBundle speed 9");
    EXPECT_EQ(failed.status, 1) << failed.out;
    EXPECT_NE(failed.err.find("-:2: stopped waiting for 'Loader' OpensBundle.speed to hold \"9\": a load failed: "
                              "\"AssetBundle '" + missing + "': no such file\"; it holds \"1\""),
              std::string::npos)
        << failed.err;
    // Well before the wait's 20 s of frames.
    EXPECT_EQ(failed.out.find("time 1"), std::string::npos) << failed.out;

    // Loader has no Text component, so the text could not appear; the wait still ends on the
    // failed load, as the field wait does.
    Outcome text = run(-1, "wait text Loader done");
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.err.find("-:2: stopped waiting for 'Loader' to show \"done\": a load failed: "), std::string::npos)
        << text.err;

    // What the app does in answer to the failure, a few frames on, is still waited for.
    Outcome answered = run(5, "wait field Loader OpensBundle speed 9");
    // `speed` turns 9 in the component's sixth Update. Status 0 therefore means that the wait
    // outlasted the failed load at least that long; a shorter grace after a failure would break
    // this case.
    EXPECT_EQ(answered.status, 0) << answered.err;
}

TEST_F(ForgivingRunnerTest, types_prints_a_types_fields_with_their_value_types_its_operations_and_whether_bundles_hold_it)
{
    // `RunScript` puts `run` and its project and data options in front, which does not fit this
    // command. The lambda calls `RunnerMain` directly, with an empty input since there is no
    // script to read.
    auto types = [](std::vector<std::string> args) {
        std::istringstream in;
        std::ostringstream out, err;
        int status = vantrel::RunnerMain(args, in, out, err);
        return Outcome{status, out.str(), err.str()};
    };
    Outcome probe = types({"types", "OpensBundle"});
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_NE(probe.out.find("OpensBundle: a component; content bundles may not hold it\n"), std::string::npos) << probe.out;
    // The names follow the order of the `Field` calls in `Describe`, and the C++ types appear in
    // plain words: std::string as text, int as whole number, float as float.
    EXPECT_NE(probe.out.find("  bundle: text\n  settleFrames: whole number\n  speed: float\n"), std::string::npos)
        << probe.out;

    Outcome button = types({"types", "Button"});
    ASSERT_EQ(button.status, 0) << button.err;
    EXPECT_NE(button.out.find("Button: a component; content bundles may hold it\n"), std::string::npos) << button.out;
    EXPECT_NE(button.out.find("  onClick: "), std::string::npos) << button.out;

    Outcome transform = types({"types", "Transform"});
    ASSERT_EQ(transform.status, 0) << transform.err;
    EXPECT_NE(transform.out.find("Transform: an engine object type"), std::string::npos) << transform.out;

    Outcome bundled = types({"types", "--bundle"});
    ASSERT_EQ(bundled.status, 0) << bundled.err;
    // The line breaks on both sides make this a match of a whole line, so a longer name that
    // merely contains Button does not count.
    EXPECT_NE(bundled.out.find("\nButton\n"), std::string::npos) << bundled.out;
    EXPECT_EQ(bundled.out.find("\nSaysStandby\n"), std::string::npos) << bundled.out;
    Outcome every = types({"types"});
    // The full list does hold SaysStandby, which shows that its absence above is the work of
    // `--bundle` and not of a missing registration.
    EXPECT_NE(every.out.find("\nSaysStandby\n"), std::string::npos);

    Outcome unknown = types({"types", "Nope"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no type 'Nope'"), std::string::npos) << unknown.err;
}
