// The script language's own rules and the commands of demo and check scripts: arguments checked
// against each command's usage, `within` blocks, `expect children`, `expect no log`, comparisons in
// `expect field`, `print`, object arguments of `call`, and captures that refuse to replace what is
// not a regular file.

#include "RunScript.hpp"

#include "runner/Commands.hpp"

#include "platform/core/registry.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

using namespace testing_support;
using namespace engine;
namespace fs = std::filesystem;

namespace {

// A component with a few kinds of members and an operation that takes an object.
class ScriptProbe : public Component {
public:
    // The names registered here are the ones scripts use: `speed`, `label` and `offset` in `expect
    // field` and `print`, and `Aim`, `Say` and `Tick` in `call`. Renaming a member breaks the
    // script strings below, which the compiler does not check.
    static void Describe(TypeBuilder<ScriptProbe>& t)
    {
        t.Field(VANTREL_MEMBER(ScriptProbe, speed))
            .Field(VANTREL_MEMBER(ScriptProbe, label))
            .Field(VANTREL_MEMBER(ScriptProbe, offset))
            .Op(VANTREL_MEMBER(ScriptProbe, Aim))
            .Op(VANTREL_MEMBER(ScriptProbe, Say))
            .Op(VANTREL_MEMBER(ScriptProbe, Tick));
    }
    // 2.5 has an exact float value, so it prints as "2.5" and sits right on the bound in the `<
    // 2.5` and `> 2.5` cases, both of which must fail.
    float speed = 2.5f;
    // The text is the same as a comparison sign on purpose: `expect field` has to tell a bare `<`,
    // which starts a comparison, from a quoted "<", which is a value to match.
    std::string label = "<";
    Vec3 offset{1, 2, 3};
    // A script's `none` arrives here as a null pointer and is logged as "none". For a real object
    // the whole path is logged, so a test can see which object a relative path led to.
    void Aim(GameObject* object) { Debug::Log("aimed at " + (object ? object->Path() : std::string("none"))); }
    void Say(std::string text) { Debug::Log("said " + text); }
    // The log line starts with "tick", the word the `expect no log` test looks for. Nothing calls
    // this on its own, so frames that merely run leave no such line.
    void Tick() { Debug::Log("tick " + std::to_string(Time::frameCount())); }
};
VANTREL_COMPONENT(ScriptProbe)

class ScriptCommandsTest : public ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // The screen has the same size as the canvas, so canvas units and pixels agree. The button
        // Go, 30 right of and 80 above the centre (50, 100), lies around (80, 180) and so fits on
        // the screen.
        project.Setting("screen", "100x200");
        // Two rows made as copies share the name "Row"; each shows its own text below it.
        project.Scene("Main", R"([
            {"name": "Probe", "components": [{"type": "ScriptProbe"}]},
            {"name": "Canvas", "rect": {"sizeDelta": [100, 200]}, "components": [{"type": "Canvas"}], "children": [
                {"name": "Quiz", "rect": {"sizeDelta": [100, 200]}, "children": [
                    {"name": "Title", "components": [{"type": "Text", "text": "Quiz"}]},
                    {"name": "Rows", "rect": {"sizeDelta": [100, 200]}, "children": [
                        {"name": "Row", "children": [{"name": "Cell", "components": [{"type": "Text", "text": "one"}]}]},
                        {"name": "Row", "active": false, "components": [{"type": "Text", "text": "two"}]},
                        {"name": "Empty"}]},
                    {"name": "Go", "rect": {"anchoredPosition": [30, 80], "sizeDelta": [20, 20]},
                     "components": [{"type": "Image"}, {"type": "Button", "onClick": [
                        {"target": "Canvas/Quiz/Title", "operation": "SetActive", "argument": false}]}]}]}]}])");
    }
};

// The largest count of arguments a usage names, read off the help's usage text: every word after
// the command's name, brackets or not.
size_t MostArguments(const vantrel::runner::Command& command)
{
    // The usage has to begin with the command's name, because the name's length is cut off the
    // front. The rest is split at spaces: "tap X Y" leaves "X Y" and gives 2, and an optional "[DX
    // DY]" counts as two words, as it should.
    std::istringstream usage{std::string(command.usage.substr(command.name.size()))};
    size_t count = 0;
    for (std::string word; usage >> word;)
        ++count;
    return count;
}

} // namespace

TEST_F(ScriptCommandsTest, every_command_with_a_bounded_usage_refuses_one_argument_too_many)
{
    // The loop walks the runner's own table, so a command added there is tested without a change
    // here, provided its usage text names its arguments.
    for (const auto& command : vantrel::runner::Commands()) {
        // A usage with "..." repeats its last part, as `drag through` does with its points, so it
        // has no largest count to exceed. Commands with a Text tail are passed over as well.
        if (command.tail == vantrel::runner::Tail::Text || command.usage.find("...") != std::string_view::npos)
            continue;
        std::string line(command.name);
        // The `<=` makes the one extra argument: `tap` takes 2, so the line becomes "tap 1 1 1". A
        // command that takes none gets a single "1".
        for (size_t i = 0; i <= MostArguments(command); ++i)
            line += " 1";
        auto outcome = Run(line + "\n");
        EXPECT_EQ(outcome.status, 2) << line << "\n" << outcome.out << outcome.err;
        // The match stops after "expected " because the rest differs from command to command. The
        // "-" is the script's name in messages and the 1 is its line.
        EXPECT_NE(outcome.err.find("-:1: " + std::string(command.name) + ": expected "), std::string::npos)
            << line << " -> " << outcome.err;
    }
}

TEST_F(ScriptCommandsTest, counts_and_ranges_that_went_unchecked_are_usage_errors_before_anything_runs)
{
    // Several rows sit just past a limit. `drag through` needs FRAMES and then whole points, so 4
    // arguments lack Y2 and 6 leave an X without its Y. In the last row `end` closes the inner
    // block, Quiz, so the outer one is reported as open. The scene is Main, so `expect scene
    // Other` would fail as a check if `frames -1` were let through.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames -1\nexpect scene Other\n", "-:1: frames: expected N to be a whole number of at least 0, got '-1'"},
        {"tap 1 2 3\n", "-:1: tap: expected X Y, got 3 arguments"},
        {"press Canvas/Quiz/Go extra\n", "-:1: press: expected PATH, got 2 arguments"},
        {"expect scene\n", "-:1: expect scene: expected NAME, got 0 arguments"},
        {"toggle Canvas/Go maybe\n", "-:1: toggle: expected on or off, got 'maybe'"},
        {"expect pose Probe local size 1 1 1\n", "-:1: expect pose: expected position, euler or scale, got 'size'"},
        {"choose Canvas/Go -3\n", "-:1: choose: expected INDEX to be a whole number of at least 0, got '-3'"},
        {"drag 0 0 1 1 2 -1\n", "-:1: drag: expected HOLD to be a whole number of at least 0, got '-1'"},
        {"drag through 2 0 0 10\n", "-:1: drag through: expected FRAMES X1 Y1 X2 Y2 [X Y]..., got 4 arguments"},
        {"drag through 2 0 0 10 10 5\n", "-:1: drag through: expected FRAMES X1 Y1 X2 Y2 [X Y]..., got 6 arguments"},
        {"drag through 2 0 0 10 inf\n", "-:1: drag through: expected Y2 to be a finite number, got 'inf'"},
        {"expect children Canvas -1\n", "-:1: expect children: expected COUNT to be a whole number of at least 0"},
        {"expect no log tick 0 1\n", "-:1: expect no log: expected TEXT [FRAMES], got 3 arguments"},
        {"expect field Probe ScriptProbe speed ~ 2\n", "-:1: expect field: expected ~ VALUE TOL after the member"},
        {"expect field Probe ScriptProbe speed < 1 2\n", "-:1: expect field: expected < NUMBER after the member"},
        {"expect field Probe ScriptProbe speed > many\n", "-:1: expect field: expected a number after >, got 'many'"},
        {"expect field Probe ScriptProbe speed ~ 2 -1\n", "-:1: expect field: expected TOL to be a finite number"},
        {"print Probe\n", "-:1: print: expected PATH FIELD, got 1 argument"},
        {"print time now\n", "-:1: print time: expected no arguments, got 1 argument"},
        {"end\n", "-:1: end: no within block is open"},
        {"within Canvas\nwithin Quiz\nend\n", "-:3: the block within Canvas has no end"},
    };
    for (const Case& c : cases) {
        auto outcome = Run(c.script);
        EXPECT_EQ(outcome.status, 2) << c.script << outcome.err;
        // The messages are searched for as parts of the output, so a row may give just the
        // beginning of a long one, as those for COUNT and TOL do.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.script << " -> " << outcome.err;
    }
}

TEST_F(ScriptCommandsTest, within_blocks_prefix_object_paths_and_nest)
{
    // Inside the blocks a plain path is joined to both prefixes, so Title means Canvas/Quiz/Title,
    // while a leading "/" starts again from the scene's root. The order matters: Title's text is
    // checked before Go is pressed, because the press deactivates Title, and the outer block then
    // checks that it did. After the last `end`, Probe needs no slash.
    auto outcome = Run("within Canvas\n"
                       "  within Quiz\n"
                       "    expect text Title Quiz\n"
                       "    expect children Rows 3 one two\n"
                       "    expect parent Rows/Row Rows\n"
                       "    expect parent /Canvas none\n"
                       "    expect active /Probe\n"
                       "    call /Probe ScriptProbe Aim Rows\n"
                       "    press Go\n"
                       "  end\n"
                       "  expect inactive Quiz/Title\n"
                       "end\n"
                       "expect active Probe\n"
                       "expect parent Canvas none\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Aim was given just "Rows", so the full path in the log shows that the block's prefix also
    // applies to an object passed as an argument.
    EXPECT_NE(outcome.out.find("aimed at Canvas/Quiz/Rows"), std::string::npos) << outcome.out;

    outcome = Run("within Canvas/Quiz\nexpect active Title\nexpect active Missing\n");
    EXPECT_EQ(outcome.status, 1);
    // The message gives the joined path, not the word "Missing" as the script wrote it, so the
    // reader can see where the lookup took place.
    EXPECT_NE(outcome.err.find("-:3: no object at 'Canvas/Quiz/Missing'"), std::string::npos) << outcome.err;
}

TEST_F(ScriptCommandsTest, expect_children_counts_copies_and_checks_their_texts_in_order)
{
    // The inactive Row counts as a child, which makes 3. Rows/Row leads to the first of the two
    // copies, the one with a Cell below it. Fewer texts than children is allowed and checks the
    // first ones; more texts than the stated count can never hold, so that is a usage error with
    // status 2 rather than a failed check with status 1.
    struct Case {
        const char* line;
        int status;
        const char* message;
    } cases[] = {
        {"expect children Canvas/Quiz/Rows 3\n", 0, ""},
        {"expect children Canvas/Quiz/Rows 3 one two\n", 0, ""},
        {"expect children Canvas/Quiz/Rows/Row 1 one\n", 0, ""},
        {"expect children Canvas/Quiz/Rows 2\n", 1, "expected 'Canvas/Quiz/Rows' to have 2 children, found 3"},
        {"expect children Canvas/Quiz/Rows 3 two one\n", 1,
         "expected child 1 of 'Canvas/Quiz/Rows' (Row) to show \"two\", found \"one\""},
        {"expect children Canvas/Quiz/Rows 3 one two three\n", 1,
         "expected child 3 of 'Canvas/Quiz/Rows' (Empty) to show \"three\", found no text"},
        {"expect children Canvas/Quiz/Rows/Row/Cell 0\n", 0, ""},
        {"expect children Canvas/Quiz/Rows/Row/Cell 0 x\n", 2, "expect children: 1 texts for 0 children"},
    };
    for (const Case& c : cases) {
        auto outcome = Run(c.line);
        EXPECT_EQ(outcome.status, c.status) << c.line << outcome.err;
        // An empty message is found in any string, so for the passing rows this line proves
        // nothing and the status alone decides.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.line << " -> " << outcome.err;
    }
}

TEST_F(ScriptCommandsTest, expect_no_log_looks_back_to_the_previous_expect_log_and_ahead_over_its_frames)
{
    // Without a frame count the command looks back, and `expect log` moves the point it looks back
    // to: after `Say hello`, the check fails on its own but passes once `expect log said` has
    // taken that line. With a count it runs that many frames as well.
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"expect no log \"said hello\"\n", 0, ""},
        {"call Probe ScriptProbe Say hello\nexpect no log \"said hello\"\n", 1,
         "-:2: expected no log line containing 'said hello' since the previous expect log, found \"said hello\""},
        // A line already seen by expect log is not seen again.
        {"call Probe ScriptProbe Say hello\nexpect log said\nexpect no log said\n", 0, ""},
        // Over its frames: the probe's press logs nothing, the frames it runs log no tick.
        {"expect no log tick 30\n", 0, ""},
        {"expect no log \"Canvas/Quiz\" 2\nexpect no log said 1\n", 0, ""},
    };
    for (const Case& c : cases) {
        auto outcome = Run(c.script);
        EXPECT_EQ(outcome.status, c.status) << c.script << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.script << " -> " << outcome.err;
    }
    // The frames are run: a log line written in one of them is found.
    auto outcome = Run("call Probe ScriptProbe Tick\nexpect log tick\nprint time\nexpect no log \"time\" 3\nprint time\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The first `print time` comes before any frame has run, which gives the starting point for
    // the count of frames below.
    EXPECT_NE(outcome.out.find("time 0 frame 0\n"), std::string::npos) << outcome.out;
    // The engine's time is that of the current frame's start: the third frame starts at 2/60 s.
    EXPECT_NE(outcome.out.find("time 0.033333335 frame 3\n"), std::string::npos) << outcome.out;
}

TEST_F(ScriptCommandsTest, expect_field_compares_below_above_and_within_a_tolerance)
{
    // Both `<` and `>` are strict, so 2.5 fails against 2.5 either way. The tolerance includes its
    // bound: in doubles 2.5 - 2.4 comes out slightly above 0.1, and the row must still pass. A
    // vector is compared part by part, so 3 against 3.2 fails at 0.1, and a list of another length
    // fails however large the tolerance is.
    struct Case {
        const char* line;
        int status;
        const char* message;
    } cases[] = {
        {"expect field Probe ScriptProbe speed < 3", 0, ""},
        {"expect field Probe ScriptProbe speed > 2", 0, ""},
        // On the bound, within the float's rounding.
        {"expect field Probe ScriptProbe speed ~ 2.4 0.1", 0, ""},
        {"expect field Probe ScriptProbe speed ~ 2.4 0.05", 1,
         "expected 'Probe' ScriptProbe.speed to hold within 0.05 of 2.4, found \"2.5\""},
        {"expect field Probe ScriptProbe speed < 2.5", 1, "to hold a number below 2.5, found \"2.5\""},
        {"expect field Probe ScriptProbe speed > 2.5", 1, "to hold a number above 2.5, found \"2.5\""},
        {"expect field Probe ScriptProbe offset ~ [1.05, 2, 2.95] 0.1", 0, ""},
        {"expect field Probe ScriptProbe offset ~ [1, 2, 3.2] 0.1", 1, "to hold within 0.1 of [1, 2, 3.2]"},
        {"expect field Probe ScriptProbe offset ~ [1, 2] 5", 1, "found \"[1,2,3]\""},
        // A text is never "below" anything; a quoted "<" is the text itself.
        {"expect field Probe ScriptProbe label < 1", 1, "to hold a number below 1, found \"<\""},
        {"expect field Probe ScriptProbe label \"<\"", 0, ""},
        {"expect field Probe ScriptProbe offset [1, 2, 3]", 0, ""},
        {"wait field Probe ScriptProbe speed ~ 2.5 0", 0, ""},
    };
    for (const Case& c : cases) {
        auto outcome = Run(std::string(c.line) + "\n");
        EXPECT_EQ(outcome.status, c.status) << c.line << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.line << " -> " << outcome.err;
    }
}

TEST_F(ScriptCommandsTest, print_writes_a_value_or_what_is_missing_and_the_run_goes_on)
{
    // `print` reports and does not check: a missing object, component or field becomes a line of
    // output and the status stays 0. A field given without its component is looked up on the
    // object, and the output then names the component found, so `speed` prints as
    // ScriptProbe.speed.
    auto outcome = Run("print Probe speed\n"
                       "print Probe ScriptProbe.offset\n"
                       "print Probe ScriptProbe.nothing\n"
                       "print Probe nothing\n"
                       "print Probe Text.text\n"
                       "print Nowhere speed\n"
                       "print Canvas/Quiz/Title text\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    for (const char* line : {"print Probe ScriptProbe.speed = 2.5\n", "print Probe ScriptProbe.offset = [1,2,3]\n",
                             "print Probe ScriptProbe.nothing: ScriptProbe has no field or property 'nothing'\n",
                             "print Probe nothing: no component on it has it\n", "print Probe Text.text: no Text on it\n",
                             "print Nowhere speed: no object there\n", "print Canvas/Quiz/Title Text.text = Quiz\n"})
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << outcome.out;
}

TEST_F(ScriptCommandsTest, call_gives_an_operation_that_takes_an_object_the_object_at_a_path)
{
    // The operation's parameter type decides how the argument is read. The same word,
    // Canvas/Quiz/Title, becomes an object for Aim and remains a string for Say.
    auto outcome = Run("call Probe ScriptProbe Aim Canvas/Quiz/Title\n"
                       "call Probe ScriptProbe Aim none\n"
                       "call Probe ScriptProbe Say Canvas/Quiz/Title\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("aimed at Canvas/Quiz/Title\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("aimed at none\n"), std::string::npos) << outcome.out;
    // An operation taking a text is given the text as it stands.
    EXPECT_NE(outcome.out.find("said Canvas/Quiz/Title\n"), std::string::npos) << outcome.out;

    // A path that leads nowhere fails the run with status 1 instead of passing null, so a mistyped
    // path cannot be taken for `none`.
    outcome = Run("call Probe ScriptProbe Aim Canvas/Missing\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("-:1: no object at 'Canvas/Missing'"), std::string::npos) << outcome.err;
}

TEST_F(ScriptCommandsTest, capture_never_replaces_a_pipe_a_link_or_a_folder)
{
    const fs::path scratch = FreshFolder("vantrel-nodes");
    // The rest of the test needs the pipe, so a failure here stops it at once. A pipe is a telling
    // target because opening one for writing normally blocks until something reads from it.
    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0644), 0);
    fs::create_symlink(scratch / "pipe", scratch / "link");
    fs::create_directories(scratch / "folder");
    for (const char* name : {"pipe", "link", "folder"}) {
        const fs::path target = scratch / name;
        // symlink_status looks at the link itself. A plain status call would follow "link" and
        // report the pipe, and a link replaced by something else could be missed.
        const fs::file_type before = fs::symlink_status(target).type();
        auto outcome = Run("frames 1\ncapture " + target.string() + "\n");
        EXPECT_EQ(outcome.status, 2) << name << outcome.out;
        // The match ends at "it is " because the words after it depend on the kind of node found.
        EXPECT_NE(outcome.err.find("-:2: capture: cannot write " + target.string() + ": it is "), std::string::npos)
            << outcome.err;
        EXPECT_EQ(fs::symlink_status(target).type(), before) << name;
    }
    // The link points to this pipe, so the check also covers a write that went through the link
    // and replaced what lies behind it.
    EXPECT_EQ(fs::symlink_status(scratch / "pipe").type(), fs::file_type::fifo);
    // A regular file is replaced as before.
    auto outcome = Run("frames 1\ncapture " + (scratch / "shot.png").string() + "\ncapture " +
                       (scratch / "shot.png").string() + "\n");
    // Both captures write to the same path, so the second one meets the file left by the first and
    // has to replace it for the status to be 0.
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    fs::remove_all(scratch);
}
