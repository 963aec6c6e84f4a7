// The AR screen's screenshot on a small screen: the listed controls leave the picture and come back
// as they were, the picture reaches the cache file, the gallery and the preview, and the gallery
// save takes only files of the temporary cache folder.
#include "ar/CaptureNotUI.hpp"
#include "ar/CaptureShared.hpp"

#include "platform/app/app.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/core/registry.hpp"
#include "platform/formats/files.hpp"
#include "platform/packages/gallery.hpp"
#include "platform/packages/share_sheet.hpp"
#include "platform/render/software_renderer.hpp"
#include "platform/render/texture.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

using namespace testing_support;
using vantrel::CaptureNotUI;
using vantrel::CaptureShared;
namespace fs = std::filesystem;

namespace {

const engine::Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};

// A 100 x 200 screen without cameras (opaque black), with three squares of 20 pixels: "Shown"
// (red, bottom-left) and "Hidden" (green, bottom-right, hidden from the start) are the controls the
// capture hides; "Plain" (blue, top-left) is not a control and stays in the picture.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAppStatics();
        project.Setting("screen", "100x200");
        project.Scene("AR", R"([
            {"name": "Canvas", "rect": {"sizeDelta": [100, 200]}, "components": [{"type": "Canvas"}], "children": [
              {"name": "Shown", "rect": {"anchoredPosition": [-40, -90], "sizeDelta": [20, 20]},
               "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
              {"name": "Hidden", "active": false, "rect": {"anchoredPosition": [40, -90], "sizeDelta": [20, 20]},
               "components": [{"type": "Image", "color": [0, 1, 0, 1]}]},
              {"name": "Plain", "rect": {"anchoredPosition": [-40, 90], "sizeDelta": [20, 20]},
               "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}]},
            {"name": "Capture", "components": [
              {"type": "CaptureNotUI", "ui": ["Canvas/Shown", "Canvas/Hidden"], "image": "Preview/Picture",
               "capture": "Capture", "canvasCapture": "Preview"},
              {"type": "CaptureShared"}]},
            {"name": "Preview", "active": false, "rect": {"sizeDelta": [100, 200]},
             "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
              {"name": "Picture", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [50, 100]},
               "components": [{"type": "Image", "color": [1, 1, 1, 1]}]}]}])");
    }

    void Start(std::map<std::string, std::string> settings = {{"clock", "2027-01-01T10:00:00Z"}})
    {
        app = std::make_unique<AppHarness>(project, HarnessOptions{.settings = settings});
        app->Load("AR");
        app->Frames(1);
        shot = app->Find("Capture")->GetComponent<CaptureNotUI>();
        shared = app->Find("Capture")->GetComponent<CaptureShared>();
    }
    bool Active(const std::string& path) const { return app->Find(path) && app->Find(path)->activeSelf(); }
    // Whether a control under "Canvas" is active itself (found also when hidden).
    bool ActiveSelf(const std::string& name) const
    {
        engine::Transform* control = app->Find("Canvas")->transform().Find(name);
        return control && control->gameObject().activeSelf();
    }
    fs::path Cache() const { return app->dataRoot / "cache"; }
    fs::path CacheFile() const { return Cache() / "shared img.png"; }
    std::vector<std::string> Pictures() const { return engine::Gallery::Pictures(app->dataRoot / "gallery"); }
    std::shared_ptr<engine::Texture2D> Png(const fs::path& file) const
    {
        auto picture = engine::ReadPng(file);
        EXPECT_TRUE(picture.ok()) << file << ": " << (picture.ok() ? "" : picture.error().message);
        return picture.ok() ? *picture : nullptr;
    }

    TempProject project;
    std::unique_ptr<AppHarness> app;
    CaptureNotUI* shot = nullptr;
    CaptureShared* shared = nullptr;
};

} // namespace

TEST_F(CaptureTest, a_capture_leaves_out_the_controls_and_puts_them_back_as_they_were)
{
    Start();
    shot->CaptureNow();
    // Step 1 runs at once.
    EXPECT_FALSE(ActiveSelf("Shown"));
    EXPECT_FALSE(ActiveSelf("Hidden"));
    EXPECT_FALSE(shot->texture);
    app->Frames(1);

    // The shown control is shown again, the one hidden before stays hidden.
    EXPECT_TRUE(ActiveSelf("Shown"));
    EXPECT_FALSE(ActiveSelf("Hidden"));
    ASSERT_TRUE(shot->texture);
    EXPECT_EQ(shot->screenshot, shot->texture);
    EXPECT_EQ(shot->texture->width(), 100);
    EXPECT_EQ(shot->texture->height(), 200);
    // The picture lacks the red control; the blue square that is no control is in it.
    EXPECT_EQ(shot->texture->GetPixel(5, 5), kBlack);
    EXPECT_EQ(shot->texture->GetPixel(5, 195), kBlue);
    // The file says the same, and the preview shows the picture.
    EXPECT_EQ(shot->fileImage, CacheFile().string());
    auto file = Png(CacheFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetPixel(5, 5), kBlack);
    EXPECT_EQ(file->GetPixel(5, 195), kBlue);
    EXPECT_TRUE(Active("Preview"));
    EXPECT_EQ(app->Find("Preview/Picture")->GetComponent<engine::Image>()->sprite, shot->screenshot);
    // The capture is saved at once.
    EXPECT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(app->log.Count("Permission result: Granted"), 1u);

    // The next frame shows the controls again (and the preview over the screen).
    app->Frames(1);
    EXPECT_EQ(app->engine->renderer().ScreenPixels().GetPixel(5, 5), kRed);

    shot->EditIamgeButton();
    EXPECT_EQ(CaptureShared::editTexture, shot->screenshot);
    EXPECT_EQ(CaptureShared::editSprite, shot->screenshot);
}

TEST_F(CaptureTest, two_saves_of_one_capture_give_two_gallery_files_that_differ_only_in_time)
{
    Start();
    shot->CaptureNow();
    app->Frames(1); // the capture and its save, at the start of frame 2: 1/60 s after 10:00:00 UTC
    app->Frames(1);
    shot->SaveImage(); // one frame later
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    const std::regex name(R"(Vantrel/Vantrel_(\d+)\.png)");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_match(pictures[0], first, name)) << pictures[0];
    ASSERT_TRUE(std::regex_match(pictures[1], second, name)) << pictures[1];
    const long long t1 = std::stoll(first[1]), t2 = std::stoll(second[1]);
    EXPECT_NEAR(t1, 134432712000000000LL + 166667, 1);
    EXPECT_NEAR(t2 - t1, 166667, 1);
    EXPECT_EQ(ReadText(app->dataRoot / "gallery" / pictures[0]), ReadText(app->dataRoot / "gallery" / pictures[1]));
    EXPECT_EQ(app->log.Count("Permission result: Granted"), 2u);
}

TEST_F(CaptureTest, the_cache_file_keeps_only_the_last_capture_and_the_gallery_keeps_each)
{
    Start();
    shot->CaptureNow();
    app->Frames(1);
    app->Find("Canvas/Plain")->GetComponent<engine::Image>()->color = kYellow;
    shot->CaptureNow();
    app->Frames(1);

    auto file = Png(CacheFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetPixel(5, 195), kYellow);
    // Written beside and renamed: nothing but the picture is left in the cache folder.
    std::vector<std::string> cached;
    for (const auto& entry : fs::directory_iterator(Cache()))
        cached.push_back(entry.path().filename().string());
    EXPECT_EQ(cached, (std::vector<std::string>{"shared img.png"}));
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(Png(app->dataRoot / "gallery" / pictures[0])->GetPixel(5, 195), kBlue);
    EXPECT_EQ(Png(app->dataRoot / "gallery" / pictures[1])->GetPixel(5, 195), kYellow);
}

TEST_F(CaptureTest, two_captures_in_one_frame_leave_the_controls_hidden_and_save_twice_without_overwriting)
{
    Start();
    shot->CaptureNow();
    shot->CaptureNow();
    app->Frames(1);
    // The second capture remembered the controls as the first had hidden them.
    EXPECT_FALSE(ActiveSelf("Shown"));
    EXPECT_FALSE(ActiveSelf("Hidden"));
    // Both saved in the same instant: the second copy takes the next free name.
    auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], "Vantrel/" + fs::path(pictures[1]).stem().string() + " (1).png");
}

TEST_F(CaptureTest, save_or_share_before_any_capture_does_nothing_but_say_so)
{
    Start();
    shot->SaveImage();
    shot->InstagramButton();
    EXPECT_EQ(app->log.Count("No screenshot to save yet"), 1u);
    EXPECT_EQ(app->log.Count("No screenshot to share yet"), 1u);
    EXPECT_FALSE(app->log.Contains("Permission result"));
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(engine::ShareSheet::Shared(app->dataRoot / "shared").empty());

    // After a capture, the share keeps the picture.
    shot->CaptureNow();
    app->Frames(1);
    shot->InstagramButton();
    auto kept = engine::ShareSheet::Shared(app->dataRoot / "shared");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Png(app->dataRoot / "shared" / kept[0])->GetPixel(5, 195), kBlue);
}

TEST_F(CaptureTest, a_denied_gallery_permission_is_only_logged)
{
    Start({{"gallery", "denied"}});
    shot->CaptureNow();
    app->Frames(1);
    EXPECT_TRUE(app->log.Contains("Permission result: Denied"));
    EXPECT_TRUE(Pictures().empty());
    // The rest of the capture goes on as with a granted one.
    EXPECT_TRUE(fs::exists(CacheFile()));
    EXPECT_TRUE(Active("Preview"));
    EXPECT_TRUE(ActiveSelf("Shown"));
}

TEST_F(CaptureTest, a_cache_file_that_is_a_named_pipe_is_left_alone_and_the_capture_says_so_once)
{
    Start();
    fs::create_directories(Cache());
    ASSERT_EQ(::mkfifo(CacheFile().c_str(), 0644), 0);
    shot->CaptureNow();
    app->Frames(1);
    EXPECT_EQ(fs::symlink_status(CacheFile()).type(), fs::file_type::fifo);
    EXPECT_EQ(app->log.Count("Screenshot not written to " + CacheFile().string()), 1u);
    EXPECT_EQ(app->log.Count("a named pipe, not a regular file"), 1u);
    // Nothing older is saved in its place, and the controls come back as after any capture.
    EXPECT_TRUE(Pictures().empty());
    EXPECT_TRUE(ActiveSelf("Shown"));
}

TEST_F(CaptureTest, the_gallery_save_copies_only_pictures_inside_the_temporary_cache_folder)
{
    Start();
    const fs::path root = app->dataRoot;
    const fs::path outside = FreshFolder("vantrel-outside");
    WriteText(outside / "secret.png", "not for the gallery");
    WriteText(Cache() / "ok.png", "a picture");
    fs::create_symlink(outside / "secret.png", Cache() / "link.png");
    fs::create_directory_symlink(outside, Cache() / "folder");
    fs::create_directories(Cache() / "sub");

    const std::string refused[] = {
        (root / "prefs.json").string(),
        (outside / "secret.png").string(),
        (Cache() / ".." / "prefs.json").string(),
        (Cache() / "sub" / ".." / ".." / "prefs.json").string(),
        (Cache() / "link.png").string(),
        (Cache() / "folder" / "secret.png").string(),
        Cache().string(),
        (Cache() / "sub").string(),
        (Cache() / "missing.png").string(),
        "",
        "/etc/passwd",
    };
    for (const std::string& path : refused) {
        app->log.Clear();
        shared->SaveImage(path);
        EXPECT_TRUE(app->log.Contains("Gallery save refused: '" + path + "'")) << path;
        EXPECT_FALSE(app->log.Contains("Permission result")) << path;
    }
    EXPECT_TRUE(Pictures().empty());

    shared->SaveImage((Cache() / "sub" / ".." / "ok.png").string());
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(ReadText(root / "gallery" / Pictures()[0]), "a picture");
    EXPECT_TRUE(app->log.Contains("Permission result: Granted"));
    std::error_code ec;
    fs::remove_all(outside, ec);
}

TEST(CaptureShared, content_bundles_may_carry_the_gallery_save_but_not_the_screenshot)
{
    EXPECT_TRUE(engine::AllowedInBundles(*engine::Registry::Instance().Find("CaptureShared")));
    EXPECT_FALSE(engine::AllowedInBundles(*engine::Registry::Instance().Find("CaptureNotUI")));
}
