// The runner's `press` taps a button's centre through the UI's hit test, so a covered button or one
// in a group that lets rays through is not pressed, and the run says why.

#include "runner/Runner.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;

namespace {

// Leaves out the standard output, since the tests here judge a run by its status and error text
// alone.
struct Outcome {
    int status;
    std::string err;
};

class PressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppStatics();
        // Each button hides its own marker, so an expectation can tell which one was pressed.
        auto button = [](const std::string& name, const std::string& at) {
            // `at` is pasted as JSON text, so it has to be a whole array such as `[0, 600]`. The
            // name serves twice, for the button and for its marker under Marks, and the two must
            // agree for the click to find its target.
            return R"({"name": ")" + name + R"(", "rect": {"anchoredPosition": )" + at +
                   R"(, "sizeDelta": [200, 100]}, "components": [{"type": "Image"}, {"type": "Button", "onClick": [
                   {"target": "Marks/)" + name + R"(", "operation": "SetActive", "argument": false}]}]})";
        };
        // Positions are offsets from the centre of a 1080x1920 canvas, which is (540, 960).
        // Covered sits right there, under Panel, which comes later among the children and spans
        // 140 to 940 by 760 to 1160. Hide, centred at y = 1260, and Open, at y = 1560, lie above
        // the panel, and Corner is centred at (100, 100). Away's 3e38 still fits a float.
        project.Scene("Main", R"([{"name": "Marks", "children": [{"name": "Open"}, {"name": "Covered"},
            {"name": "Grouped"}, {"name": "Corner"}, {"name": "Away"}]},
            {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]}, "components": [{"type": "Canvas"}], "children": [)" +
                                  button("Open", "[0, 600]") + "," + button("Covered", "[0, 0]") + "," +
                                  button("Corner", "[-440, -860]") + "," +
                                  button("Away", "[3e38, 0]") + R"(,
                {"name": "Hide", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [200, 100]}, "components": [
                 {"type": "Button", "onClick": [{"target": "Canvas/Panel", "operation": "SetActive", "argument": false}]}]},
                {"name": "Panel", "rect": {"sizeDelta": [800, 400]}, "components": [{"type": "Image"}]},
                {"name": "Group", "rect": {"anchoredPosition": [0, -500], "sizeDelta": [400, 400]},
                 "components": [{"type": "CanvasGroup", "blocksRaycasts": false}], "children": [)" +
                                  button("Grouped", "[0, 0]") + "]}]}]");
    }
    // Takes a new data root for each call, while the statics are reset once per test, in `SetUp`.
    // The script reaches the runner through `in`, which is what the `-` after `--script` asks for.
    Outcome Run(const std::string& script)
    {
        std::vector<std::string> args{"run", "--project", project.root.string(), "--data",
                                      FreshFolder("vantrel-data").string(), "--script", "-"};
        std::istringstream in(script);
        std::ostringstream out, err;
        int status = vantrel::RunnerMain(args, in, out, err);
        return {status, err.str()};
    }
    TempProject project;
};

} // namespace

// Hide's own click removes the panel, so the fourth script presses the same Covered button that
// failed in the second and now succeeds. That ties the failure to the panel and not to the button.
TEST_F(PressTest, press_taps_an_uncovered_button_and_fails_clearly_on_a_covered_one)
{
    struct Case {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"press Canvas/Open\nexpect inactive Marks/Open\npress Canvas/Corner\nexpect inactive Marks/Corner\n", 0, ""},
        {"press Canvas/Covered\n", 1, "-:1: press: Canvas/Covered is covered by Canvas/Panel at (540, 960)"},
        {"press Canvas/Group/Grouped\n", 1,
         "-:1: press: Canvas/Group/Grouped is in Canvas/Group, a canvas group that lets rays through"},
        {"press Canvas/Hide\npress Canvas/Covered\nexpect inactive Marks/Covered\n", 0, ""},
        // No finger reaches a button whose centre is off the screen, however the hit test would answer.
        {"press Canvas/Away\n", 1, "-:1: press: the centre of Canvas/Away at (3e+38, 960) is off the screen"},
    };
    for (const auto& c : cases) {
        auto outcome = Run(c.script);
        EXPECT_EQ(outcome.status, c.status) << c.script << outcome.err;
        // An empty message is found at position 0 in any text, so for the passing scripts the
        // status is the real check.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.script << " -> " << outcome.err;
    }
}
