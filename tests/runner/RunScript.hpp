// Runs `vantrel run` in process on a test project with a script given as text; a fixture with a
// project and a data root for such runs; tables of scripts and how their runs end.
#pragma once

#include "runner/Runner.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

inline Outcome RunScript(const TempProject& project, const fs::path& data, const std::string& script,
                         std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"run", "--project", project.root.string(), "--data", data.string(), "--script", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = vantrel::RunnerMain(args, in, out, err);
    return {status, out.str(), err.str()};
}

// A test project and a fresh data root for runs of `vantrel run`, the app's statics reset first. A
// test writes the project's scenes and settings in its own set-up, after this one's.
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppStatics();
        data = FreshFolder("vantrel-data");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    Outcome Run(const std::string& script, std::vector<std::string> extra = {})
    {
        return RunScript(project, data, script, std::move(extra));
    }

    TempProject project;
    fs::path data;
};

// A script and how its run ends: the exit status, and a text that the output or the error output
// holds (an empty text: any).
struct ScriptCase {
    std::string script;
    int status;
    const char* message;
};

// Each case is run by `run` (script text to outcome) and ends as the case says.
template <typename Run>
void ExpectRuns(const std::vector<ScriptCase>& cases, Run&& run)
{
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.status, c.status) << outcome.out << outcome.err;
        EXPECT_NE((outcome.out + outcome.err).find(c.message), std::string::npos) << outcome.out << outcome.err;
    }
}

// The scene of the picture commands' tests: a canvas filling a 100 x 200 screen holds a red square
// in its bottom-left corner, 20 pixels a side, then the canvas's `moreChildren` (JSON objects); the
// scene's `moreRoots` follow the canvas.
inline std::string RedSquareScene(const std::string& moreChildren = "", const std::string& moreRoots = "")
{
    std::string scene = R"([{"name": "Canvas", "rect": {"sizeDelta": [100, 200]},
        "components": [{"type": "Canvas"}], "children": [
        {"name": "Square", "rect": {"anchoredPosition": [-40, -90], "sizeDelta": [20, 20]},
         "components": [{"type": "Image", "color": [1, 0, 0, 1]}]})";
    if (!moreChildren.empty())
        scene += ",\n" + moreChildren;
    scene += "]}";
    if (!moreRoots.empty())
        scene += ",\n" + moreRoots;
    return scene + "]";
}

} // namespace testing_support
