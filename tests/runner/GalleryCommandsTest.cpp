// The runner's view of the gallery and the share sheet (`gallery`, `expect gallery`, `shares`,
// `expect shares`) and of pixels in PNG files (`expect picture`), on a screenshot taken by a scene's
// capture component; and the gallery save reached the way content's bindings reach it.
#include "RunScript.hpp"

#include <gtest/gtest.h>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

class GalleryCommandsTest : public ScriptRunTest {
protected:
    // The base set-up has to run first, as it resets the statics and makes the data root. The
    // 100x200 screen matches the size of the canvases in the scene.
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // A red square at the bottom-left corner is the one control; a capture leaves it out.
        project.Setting("screen", "100x200");
        // The empty first argument adds nothing beside the square; the second adds two roots after
        // the canvas. Capture carries both capture components and names the square in `ui`, and
        // Preview starts inactive with a sorting order of 5.
        project.Scene("Main", RedSquareScene("", R"({"name": "Capture", "components": [
              {"type": "CaptureNotUI", "ui": ["Canvas/Square"], "image": "Preview/Picture", "capture": "Capture",
               "canvasCapture": "Preview"},
              {"type": "CaptureShared"}]},
            {"name": "Preview", "active": false, "rect": {"sizeDelta": [100, 200]},
             "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
              {"name": "Picture", "rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Image"}]}]})"));
    }
    // Hides the base class's `Run` to fix the clock for each run. The names of saved and shared
    // pictures hold a number made from the clock, so without this the expected file names would
    // differ from run to run.
    Outcome Run(const std::string& script) { return ScriptRunTest::Run(script, {"--set", "clock=2027-01-01T10:00:00Z"}); }
};

} // namespace

// The same point is read twice. The square spans 0 to 20 on both axes, so (5, 5) lies inside it:
// black in the captured file, where the square was left out, and red on the screen a frame later,
// which shows that the square came back.
TEST_F(GalleryCommandsTest, the_gallery_and_the_shares_are_listed_and_counted)
{
    Outcome run = Run("expect gallery 0\n"
                      "expect shares 0\n"
                      "call Capture CaptureNotUI CaptureNow\n"
                      "frames 1\n"
                      "expect gallery 1\n"
                      "expect picture \"cache/shared img.png\" 5 5 0 0 0\n"
                      "call Capture CaptureNotUI SaveImage\n"
                      "call Capture CaptureNotUI InstagramButton\n"
                      "frames 1\n"
                      "expect pixel 5 5 255 0 0\n"
                      "gallery\n"
                      "shares\n"
                      "expect gallery 2\n"
                      "expect shares 1\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // Both pictures are saved at the same fixed time and would share a name, so one of them gets `
    // (1)` instead of replacing the other. The list puts it first, as plain byte order does too: a
    // space sorts before a dot.
    EXPECT_NE(run.out.find("gallery: 2 pictures\n"
                           "  Vantrel/Vantrel_134432712000000000 (1).png\n"
                           "  Vantrel/Vantrel_134432712000000000.png\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("shares: 1\n  shared/share-134432712000000000.png\n"), std::string::npos) << run.out;
}

// Three paths are tried: one outside the data root, one in another folder of it, and one that
// begins with the cache folder but leaves it through `..`. A check of the path's beginning alone
// would let the last one pass.
TEST_F(GalleryCommandsTest, the_gallery_save_bound_from_content_refuses_files_outside_the_cache_folder)
{
    // The file has to exist and be named as a picture, so that the refusal is due to its folder
    // and not to a missing file.
    WriteText(data / "persistent" / "notes.png", "private");
    Outcome run = Run("call Capture CaptureShared SaveImage /etc/passwd\n"
                      "call Capture CaptureShared SaveImage \"" + (data / "persistent" / "notes.png").string() + "\"\n"
                      "call Capture CaptureShared SaveImage \"" + (data / "cache" / ".." / "prefs.json").string() + "\"\n"
                      "expect gallery 0\n");
    // A refusal is logged and does not fail the `call` command, so the run ends with 0; `expect
    // gallery 0` is what proves that none of the three got in.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Gallery save refused: '/etc/passwd'"), std::string::npos) << run.out;
}

// Status 1 means the expectation was understood but does not hold; status 2 means it makes no
// sense, like a count of -1 or x = 250 in a picture 100 pixels wide. An ordinary `capture` keeps
// the square, hence the 255 0 0 found at (5, 5).
TEST_F(GalleryCommandsTest, gallery_share_and_picture_expectations_fail_with_what_they_found)
{
    // Each script runs on a data root of its own.
    const std::vector<ScriptCase> cases = {
        {"call Capture CaptureNotUI CaptureNow\nframes 1\nexpect gallery 2\n", 1,
         "expected 2 pictures in the gallery, found 1: Vantrel/Vantrel_134432712000000000.png"},
        {"expect shares 1\n", 1, "expected 1 shared pictures, found 0"},
        {"expect gallery -1\n", 2, "expect gallery: expected COUNT to be a whole number of at least 0, got '-1'"},
        {"frames 1\ncapture a.png\nexpect picture a.png 5 5 0 255 0\n", 1,
         "expected the pixel at (5, 5) of 'a.png' to be 0 255 0 within 0, found 255 0 0"},
        {"frames 1\ncapture a.png\nexpect picture a.png 250 5 0 0 0\n", 2, "expect picture: (250, 5) is outside 'a.png' of 100x200"},
        {"expect picture missing.png 1 1 0 0 0\n", 1, "expected 'missing.png' to be a PNG image"},
    };
    // `SetUp` runs once per test, not per case, so the reset and the new data root are repeated
    // here. Otherwise the picture saved by the first case could still be there in later ones.
    // Assigning `data` matters as well: `Run` reads it, and `TearDown` removes the folder it names
    // last.
    ExpectRuns(cases, [&](const std::string& script) {
        ResetAppStatics();
        data = FreshFolder("vantrel-data");
        return Run(script);
    });
}
