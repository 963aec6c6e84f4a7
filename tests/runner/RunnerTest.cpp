#include "runner/Runner.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunScript(const TempProject& project, const fs::path& data, const std::string& script,
            std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"run", "--project", project.root.string(), "--data", data.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = vantrel::RunnerMain(args, in, out, err);
    return {status, out.str(), err.str()};
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppStatics();
        project.Scene("Main", R"([{"name": "Canvas", "children": [
            {"name": "Title", "components": [{"type": "Text", "text": "สวัสดี"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
            {"name": "Go", "components": [{"type": "Button", "onClick": [
                {"target": "Canvas/Title", "operation": "SetActive", "argument": false}]}]}]}])");
        data = FreshFolder("vantrel-data");
    }
    TempProject project;
    fs::path data;
};

} // namespace

TEST_F(RunnerTest, help_lists_every_command)
{
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(vantrel::RunnerMain({"--help"}, in, out, err), 0);
    for (const char* command : {"frames N", "seconds S", "press PATH", "type PATH TEXT", "toggle PATH on|off",
                                "slide PATH VALUE", "choose PATH INDEX", "key NAME", "call PATH COMPONENT OPERATION",
                                "dump [PATH]", "scene", "prefs", "pref KEY VALUE", "expect scene NAME",
                                "expect log TEXT", "expect active PATH", "expect inactive PATH",
                                "expect text PATH TEXT", "expect pref KEY VALUE", "expect file PATH", "wait log TEXT",
                                "wait scene NAME", "wait text PATH TEXT", "quit"})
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
        {"frames many\n", 2, "-:1: expected a whole number, got 'many'"},
        {"pref Poll true\nexpect pref Poll true\nexpect pref Poll false\n", 1,
         "-:3: expected preference 'Poll' = 'false', found 'true'"},
        {"pref A 1\nexpect file prefs.json\nexpect file nothing.txt\n", 1,
         "-:3: expected the file 'nothing.txt' under the data root, found none"},
        {"quit\nexpect scene Other\n", 0, ""},
    };
    for (const auto& c : cases) {
        auto outcome = RunScript(project, FreshFolder("vantrel-data"), c.script);
        EXPECT_EQ(outcome.status, c.status) << c.script << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.script << " -> " << outcome.err;
    }
}

TEST_F(RunnerTest, bad_scene_data_stops_before_anything_is_written)
{
    project.Scene("Broken", R"([{"name": "Canvas", "children": [{"name": "Panel", "children": [
        {"name": "Send", "components": [{"type": "Button", "onClick": [
            {"target": "Canvas", "component": "SceneManager", "operation": "GotoScene"}]}]}]}]}])");
    auto outcome = RunScript(project, data, "frames 1\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("scenes/Broken.json: Canvas/Panel/Send: Button.onClick: no SceneManager on 'Canvas'"),
              std::string::npos)
        << outcome.err;
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(RunnerTest, log_lines_go_to_standard_output_whole)
{
    project.Scene("Main", R"([{"name": "SM", "components": [{"type": "SceneManager"}]}])");
    auto outcome = RunScript(project, data, "call SM SceneManager GotoURL https://example.org/?q=a b\nexpect log example.org\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Application.OpenURL: https://example.org/?q=a b\n"), std::string::npos) << outcome.out;
}
