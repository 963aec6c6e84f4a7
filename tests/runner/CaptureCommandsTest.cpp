// The runner's pictures: `capture` writes the drawn screen as a PNG, `expect pixel` and `expect png`
// check the screen and such files.

#include "RunScript.hpp"

#include "platform/render/texture.hpp"

#include <gtest/gtest.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class CaptureCommandsTest : public ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // A 100 x 200 screen with a red square in its bottom-left corner, 20 pixels a side, and a
        // button that hides it.
        project.Setting("screen", "100x200");
        project.Scene("Main", RedSquareScene(R"({"name": "Hide", "rect": {"anchoredPosition": [30, 80], "sizeDelta": [20, 20]},
             "components": [{"type": "Button", "onClick": [
                {"target": "Canvas/Square", "operation": "SetActive", "argument": false}]}]})"));
    }
};

} // namespace

TEST_F(CaptureCommandsTest, capture_writes_the_drawn_screen_as_a_png_under_the_data_root)
{
    Outcome run = Run(
                            "frames 1\n"
                            "expect pixel 5 5 255 0 0\n"
                            "expect pixel 50 100 0 0 0\n"
                            "capture shots/first.png\n"
                            "expect png shots/first.png 100 200\n"
                            "press Canvas/Hide\n"
                            "expect pixel 5 5 0 0 0\n"
                            "capture " + (data / "second.png").string() + "\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The full path, so that a person finds the picture without knowing where the data root is.
    EXPECT_NE(run.out.find("captured " + (data / "shots" / "first.png").string() + " (100x200)"), std::string::npos)
        << run.out;

    auto first = engine::ReadPng(data / "shots" / "first.png");
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ((*first)->GetPixel(5, 5), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ((*first)->GetPixel(5, 195), (engine::Color{0, 0, 0, 1}));
    auto second = engine::ReadPng(data / "second.png");
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ((*second)->GetPixel(5, 5), (engine::Color{0, 0, 0, 1}));
    // The file was written beside its target and renamed: no temporary is left.
    for (const auto& entry : fs::directory_iterator(data / "shots"))
        EXPECT_EQ(entry.path().filename(), "first.png");
}

TEST_F(CaptureCommandsTest, pixel_and_png_expectations_fail_with_what_they_found)
{
    const std::vector<ScriptCase> cases = {
        {"frames 1\nexpect pixel 5 5 0 255 0\n", 1, "expected the pixel at (5, 5) to be 0 255 0 within 0, found 255 0 0"},
        {"frames 1\nexpect pixel 5 5 250 5 5 5\n", 0, ""},
        {"frames 1\nexpect pixel 5 5 250 5 5 4\n", 1, "found 255 0 0"},
        {"frames 1\nexpect pixel 100 5 0 0 0\n", 2, "is outside the screen of 100x200"},
        {"frames 1\ncapture a.png\nexpect png a.png 200 100\n", 1, "expected 'a.png' to be 200x100, found 100x200"},
        {"expect png missing.png 1 1\n", 1, "expected 'missing.png' to be a PNG image"},
    };
    ExpectRuns(cases, [&](const std::string& script) { return Run(script); });
}

// Careless arguments: each is a usage error or a failed expectation with its message, never a crash,
// an endless read or an overflow.
TEST_F(CaptureCommandsTest, careless_picture_arguments_stop_the_run_with_a_clear_message)
{
    const std::vector<ScriptCase> cases = {
        {"frames 1\ncapture ../outside.png\n", 2, "capture: '../outside.png' climbs out of the data root"},
        {"frames 1\ncapture shots/../../outside.png\n", 2, "climbs out of the data root"},
        {"expect png ../elsewhere.png 1 1\n", 2, "expect png: '../elsewhere.png' climbs out of the data root"},
        {"expect picture .. 0 0 0 0 0\n", 2, "expect picture: '..' climbs out of the data root"},
        {"frames 1\ncapture shots/../inside.png\nexpect png inside.png 100 200\n", 0, ""},
        {"expect png . 1 1\n", 1, "is not a file"},
        {"expect picture /dev/zero 0 0 0 0 0\n", 1, "'/dev/zero' is not a file"},
        {"frames 1\nexpect pixel 5 5 -2147483648 0 0\n", 2,
         "expect pixel: expected R to be a whole number from 0 to 255, got '-2147483648'"},
        {"frames 1\nexpect pixel 5 5 256 0 0\n", 2, "expected R to be a whole number from 0 to 255, got '256'"},
        {"frames 1\nexpect pixel 5 5 255 0 0 -1\n", 2, "expected TOLERANCE to be a whole number from 0 to 255, got '-1'"},
        {"frames 1\ncapture a.png\nexpect png a.png -1 0\n", 2,
         "expect png: expected WIDTH to be a whole number of at least 1, got '-1'"},
        {"frames 1\ncapture a.png\nexpect picture a.png 5 5 0 0 0 -5\n", 2,
         "expect picture: expected TOLERANCE to be a whole number from 0 to 255, got '-5'"},
    };
    ExpectRuns(cases, [&](const std::string& script) { return Run(script); });
    EXPECT_FALSE(fs::exists(data.parent_path() / "outside.png"));
}
