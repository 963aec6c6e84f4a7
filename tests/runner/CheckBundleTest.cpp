// `vantrel check-bundle`: every check of a content load, run on each template of a bundle before it
// is served, and each video player's file looked for in the VDO/ folder beside the bundle.

#include "runner/Runner.hpp"

#include "../platform/bundle/BundleFiles.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace bundle_files;

namespace {

// Writes content bundles to a temporary folder, runs the check-bundle command on them inside the
// test process, and compares its exit status and printed report. Check joins what the command
// wrote to both streams into one Checked, so the tests need not know which stream a line went to.
// The fixture gives each test a folder of its own, and one test checks the sample's bundle where
// it lies.
struct Checked {
    int status;
    std::string out;
};

Checked Check(const fs::path& file)
{
    // Left empty, as the command gets all it needs from its arguments.
    std::istringstream in;
    std::ostringstream out, err;
    int status = vantrel::RunnerMain({"check-bundle", file.string()}, in, out, err);
    return {status, out.str() + err.str()};
}

class CheckBundleTest : public ::testing::Test {
protected:
    void SetUp() override { folder = testing_support::FreshFolder("vantrel-check"); }
    void TearDown() override
    {
        // With an error code remove_all does not throw, so a failed cleanup cannot fail the test.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

} // namespace

TEST_F(CheckBundleTest, a_sound_bundle_passes_and_each_problem_is_printed_with_its_template_and_object)
{
    const fs::path good = folder / "Good" / "Good_Android.bundle3d";
    fs::create_directories(good.parent_path() / "VDO");
    // The content is no real video: the check asks only whether the file is there.
    testing_support::WriteText(good.parent_path() / "VDO" / "clip.mp4", "not looked into");
    WriteZip(good, TemplateBundle({{"Good", R"({"name": "Good", "children": [{"name": "Screen",
        "components": [{"type": "VideoPlayer", "url": "clip.mp4"}]}]})"}}));
    Checked passed = Check(good);
    EXPECT_EQ(passed.status, 0) << passed.out;
    // The two objects are the template's root, Good, and its child Screen.
    EXPECT_NE(passed.out.find("template 'Good': 2 objects, 1 video player(s)"), std::string::npos) << passed.out;
    EXPECT_NE(passed.out.find("no problems"), std::string::npos) << passed.out;

    const fs::path bad = folder / "Bad" / "Bad_Android.bundle3d";
    fs::create_directories(bad.parent_path());
    // Three templates with a different fault each: a video that is not there, a type that content
    // may not use, and broken JSON. All three must be reported from one run, so the check may not
    // stop at the first.
    WriteZip(bad, TemplateBundle({
                      {"Movie", R"({"name": "Movie", "children": [{"name": "Screen",
                          "components": [{"type": "VideoPlayer", "url": "missing.mp4"}]}]})"},
                      {"Probe", R"({"name": "Probe", "children": [{"name": "Panel", "components": [{"type": "LoadFile"}]}]})"},
                      {"Typo", "{\"name\": \"T\",\n  \"active\": }"},
                  }));
    Checked failed = Check(bad);
    EXPECT_EQ(failed.status, 1) << failed.out;
    EXPECT_NE(failed.out.find("problem: template 'Movie': Movie/Screen: the video 'missing.mp4' is not in " +
                              (bad.parent_path() / "VDO").string()),
              std::string::npos)
        << failed.out;
    EXPECT_NE(failed.out.find("templates/Probe.json: Probe/Panel: type 'LoadFile' is not allowed in content bundles"),
              std::string::npos)
        << failed.out;
    // Column 13 is the closing brace: two spaces, eight characters of "active" with its quotes,
    // the colon and a space come before it.
    EXPECT_NE(failed.out.find("templates/Typo.json: not valid JSON at line 2, column 13"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("3 problem(s)"), std::string::npos) << failed.out;

    // A bundle that does not exist gives status 1, like one with problems.
    Checked missing = Check(folder / "Nope_Android.bundle3d");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("Nope_Android.bundle3d': no such file"), std::string::npos) << missing.out;
}

// The walkthrough's example content passes the check as it is served, its video found in VDO/.
TEST_F(CheckBundleTest, the_samples_cube_passes_with_its_video_found)
{
    const fs::path cube = fs::path(VANTREL_SOURCE_DIR) / "sample/content/Math_M1/AR_M1_1/M1_1_Cube/M1_1_Cube_Android.bundle3d";
    Checked checked = Check(cube);
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_NE(checked.out.find("template 'M1_1_Cube': "), std::string::npos) << checked.out;
    // The space before the 1 keeps a count such as 11 from matching.
    EXPECT_NE(checked.out.find(" 1 video player(s)"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("no problems"), std::string::npos) << checked.out;
}
