// The connect-the-dots painting and its picture gallery as marker content loaded from a bundle on
// the AR screen: marks and lines from taps (tracked and locked), the clear, the modes, the reset
// request of the hub's close, captures into the phone gallery (at most 33 thumbnails), the viewer
// and the delete.
#include "../ar/ArScene.hpp"
#include "../support/ActivityFixture.hpp"

#include "activities/lessons/PaintGM.hpp"
#include "activities/lessons/PictureGallery.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/packages/gallery.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/screen.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

using namespace ar_testing;
using vantrel::BtnArrayImg;
using vantrel::PaintGM;
using vantrel::Systembtn;
using vantrel::TakeScreenShot;

namespace {

// PaintTemplate gives its canvas the same 120 by 200, so its layout has to change along with this
// size. For example, the Capture button at x = -50 is 16 wide and spans -58 to -42, just inside
// the canvas's left edge at -60.
constexpr int kWidth = 120, kHeight = 200;

// The result is a JSON fragment for the template's text. The arguments are pasted in unescaped, so
// a quote or backslash in a name or path would break the document around it.
std::string Button(const std::string& name, int x, int y, const std::string& target, const std::string& type,
                   const std::string& operation, bool active = true)
{
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "rect": {"anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [16, 16]}, "components": [{"type": "Image"}, {"type": "Button", "onClick": [
             {"target": ")" + target + R"(", "component": ")" + type + R"(", "operation": ")" + operation + R"("}]}]})";
}

std::string NullSlots(int count)
{
    // The comma goes before each entry but the first, since JSON allows none after the last. A
    // count of 3 gives [null, null, null], and 0 gives an empty list.
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += i ? ", null" : "null";
    return out + "]";
}

// Three dots on the content (left, right, top) and the controls in the screen's corners and edges,
// none of them in front of a dot except "Hint", a button bound to nothing, which lies over the top
// dot where the AR camera sees it while tracked.
std::string PaintTemplate(int slots = 33)
{
    const std::string ui = "Paint/UI";
    // The slot count sizes both the gallery's image list and CreatImg's newObj list, so the two
    // stay the same length. Some start values are set on purpose to differ from what the tests
    // expect later: the bar starts at 0.25 and Preview starts inactive, so a test can see that the
    // code changed them.
    return R"({"name": "Paint", "components": [{"type": "PaintGM", "Brush": {"template": "Brush"},
        "lr": {"template": "Line"}, "ParentLine": "Paint/Lines", "btnback": "Paint/UI"}],
      "children": [
        {"name": "Dots", "children": [
          {"name": "Dot1", "transform": {"position": [-1, 0, 0]}, "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]},
          {"name": "Dot2", "transform": {"position": [1, 0, 0]}, "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]},
          {"name": "Dot3", "transform": {"position": [0, 1, 0]}, "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}]}]},
        {"name": "Lines"},
        {"name": "UI", "rect": {"sizeDelta": [120, 200]}, "components": [{"type": "Canvas"},
          {"type": "Systembtn", "Can1": "Paint/UI/Can1", "btnb": "Paint/UI/Back", "btns": "Paint/UI/Show",
           "btnd": "Paint/UI/Delete", "Sc": "Paint/UI/Bar", "Tkimg": "Paint/UI/Panel/List"}],
         "children": [
          {"name": "Can1", "rect": {"sizeDelta": [120, 200]}, "children": [)" +
           Button("Clear", 0, -90, "Paint", "PaintGM", "ClearPage") + ", " +
           Button("Capture", -50, -90, ui + "/Panel/List", "TakeScreenShot", "CaptureScreenShot") + ", " +
           Button("Gallery", 50, -90, ui, "Systembtn", "ShowGallery") + R"(,
            {"name": "Hint", "rect": {"anchoredPosition": [0, 35], "sizeDelta": [16, 16]},
             "components": [{"type": "Image"}, {"type": "Button"}]}]}, )" +
           Button("Back", -50, 90, ui, "Systembtn", "BackPaint") + ", " +
           Button("Show", 0, 90, ui + "/Panel/List", "TakeScreenShot", "SelectImg") + ", " +
           Button("Delete", 50, 90, ui + "/Panel/List", "TakeScreenShot", "DeleteCurrentSnapShot") + R"(,
          {"name": "Bar", "rect": {"anchoredPosition": [55, 0], "sizeDelta": [6, 100]}, "components": [{"type": "Scrollbar", "value": 0.25}]},
          {"name": "Panel", "rect": {"sizeDelta": [120, 200]}, "components": [{"type": "CanvasGroup"},
             {"type": "TranfromPanel", "panel": "Paint/UI/Panel"}], "children": [
            {"name": "List", "rect": {"anchoredPosition": [0, -40], "sizeDelta": [100, 30]}, "components": [
              {"type": "TakeScreenShot", "capture": "Paint/UI/Panel/List", "previewMenu": "Paint/UI/Preview",
               "image": )" + NullSlots(slots) + R"(, "CrImg": "Paint/UI/Panel/List",
               "ShowImgSelect": "Paint/UI/Panel/Showimg", "BtnShowImg": "Paint/UI/Panel/Frame"},
              {"type": "CreatImg", "img": {"template": "Thumb"}, "newObj": )" + NullSlots(slots) + R"(,
               "Tkimg": "Paint/UI/Panel/List"},
              {"type": "CaptureShared"}]},
            {"name": "Showimg", "rect": {"anchoredPosition": [0, -60], "sizeDelta": [30, 30]}, "components": [{"type": "Image"}]},
            {"name": "Frame", "rect": {"anchoredPosition": [0, -60], "sizeDelta": [34, 34]}, "components": [{"type": "Image"}]}]},
          {"name": "Preview", "active": false}]}]})";
}

// The ScriptClearPage component is what Marks() recognises a painted mark by, so it has to stay on
// this template.
const char* const kBrush = R"({"name": "Brush", "components": [{"type": "ScriptClearPage"}]})";
// Lines() reads each line's points from the LineRenderer, so the template must carry one.
const char* const kLine = R"({"name": "Line", "components": [{"type": "LineRenderer"}, {"type": "Line"}]})";
// The collider has the same 16 by 16 face as the rect, so a resized thumbnail needs both changed.
const char* const kThumb = R"({"name": "Thumb", "rect": {"anchoredPosition": [-40, 0], "sizeDelta": [16, 16]},
    "components": [{"type": "Image"}, {"type": "Button"}, {"type": "BoxCollider", "size": [16, 16, 1]},
                   {"type": "BtnArrayImg", "image": "Thumb"}]})";

// The same content hangs under the marker while it is tracked and under the lock camera once the
// marker is lost. The tests switch `root` between these two paths by hand.
const std::string kPaint = "MarkerP/OnMarker/Paint (Clone)";
const std::string kLocked = "LockCamera/OnLock/Paint (Clone)";

class PaintingTest : public testing::Test {
protected:
    void Load(int slots = 33)
    {
        // The bundle is written before the engine starts, in the folder named by the marker's
        // assetName. The keys in bundle.json are the names that the "template" fields in
        // PaintTemplate refer to, so Brush, Line and Thumb must be spelled the same in both.
        WriteZip(ar.contentRoot / "Paint" / "Paint_Android.bundle3d",
                 {{"bundle.json", R"({"format": 1, "templates": {"Paint": "templates/paint.json",
                     "Brush": "templates/brush.json", "Line": "templates/line.json", "Thumb": "templates/thumb.json"}})"},
                  {"templates/paint.json", PaintTemplate(slots)},
                  {"templates/brush.json", kBrush},
                  {"templates/line.json", kLine},
                  {"templates/thumb.json", kThumb}});
        // The screen size has to be in the project's settings before Start, and the capture test
        // later expects pictures of exactly this size.
        ar.project.Setting("screen", std::to_string(kWidth) + "x" + std::to_string(kHeight));
        ar.Marker({.name = "P", .assetName = "Paint"});
        ar.Start({{"clock", "2027-01-01T10:00:00Z"}});
        // The AR screen's top canvas, which the viewer hides.
        ar.harness->engine->CreateGameObject("CanvasTop");
        // Finding the marker brings the content in. The logged messages are printed when the load
        // fails, and the frame after it lets the content run once before a test touches it.
        ar.Found("P");
        ASSERT_TRUE(ar.Loaded("P")) << testing::PrintToString(ar.harness->log.Texts());
        Frames(1);
        root = kPaint;
    }

    void Frames(int n) { ar.harness->Frames(n); }
    // The path is added to the current `root`, so "" means the content's own root object. After
    // the content moves between marker and lock camera, `root` must be changed first, or this
    // looks in the old place.
    engine::GameObject& At(const std::string& relative) { return ar.Object(root + relative); }
    PaintGM& Paint() { return *At("").GetComponent<PaintGM>(); }
    TakeScreenShot& Gallery() { return *At("/UI/Panel/List").GetComponent<TakeScreenShot>(); }

    // Down in one frame and up in the next, at a screen pixel.
    void Tap(engine::Vec2 at) { ar.harness->Tap(at); }
    // Where the scene's main camera (the AR camera) sees an object of the content.
    engine::Vec2 MainCameraSees(const std::string& relative)
    {
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint(At(relative).transform().position());
        return {p.x, p.y};
    }
    // The tap is aimed through the main camera even when the content is locked, because that is
    // the camera whose ray the painting follows.
    void TapDot(int n) { Tap(MainCameraSees("/Dots/Dot" + std::to_string(n))); }
    engine::Vec2 ButtonCentre(const std::string& relative) { return Centre(At(relative)); }
    // Thumbnails share one name, so they are reached as objects.
    engine::Vec2 Centre(engine::GameObject& object)
    {
        auto rect = engine::UiScreenRect(object);
        EXPECT_TRUE(rect.has_value());
        return {rect->x + rect->width * 0.5f, rect->y + rect->height * 0.5f};
    }
    // A press of a content button through the UI's pointer path: down and up in one frame.
    void Press(const std::string& relative)
    {
        const engine::Vec2 centre = ButtonCentre(relative);
        engine::GameObject* hit = engine::UiRaycast(centre);
        // The topmost UI object at the button's centre must lead to this very button; otherwise
        // the press would go to something lying over it. A failed assertion leaves only Press, and
        // the test itself carries on.
        ASSERT_EQ(engine::FindEventHandler<engine::PointerClickHandler>(hit), &At(relative)) << relative << " is covered";
        // Both events are queued before the frame runs, so the whole click is handled in a single
        // frame, whereas Tap spreads it over two.
        ar.harness->engine->input().QueueMouse(0, true, centre);
        ar.harness->engine->input().QueueMouse(0, false, centre);
        Frames(1);
    }

    // This is a copy of a line's state at the moment of the call. Tests have to call Lines() again
    // after further taps to see new points.
    struct Line {
        std::string name;
        std::vector<engine::Vec3> points;
    };
    std::vector<Line> Lines()
    {
        std::vector<Line> out;
        // A destroyed object can stay in the child list until the engine removes it. Skipping
        // those that are pending gives the lines that remain, even straight after a clear.
        for (const auto& child : At("/Lines").children())
            if (!child->destroyPending())
                out.push_back({child->name, child->GetComponent<engine::LineRenderer>()->WorldPositions()});
        return out;
    }
    std::vector<engine::GameObject*> Marks()
    {
        std::vector<engine::GameObject*> out;
        // Marks are direct children of the content's root, next to Dots, Lines and UI, so they are
        // told apart by their component. The child order is the order of the taps, which lets a
        // test match marks[0] with the first dot tapped.
        for (const auto& child : At("").children())
            if (child->GetComponent<vantrel::ScriptClearPage>() && !child->destroyPending())
                out.push_back(child.get());
        return out;
    }
    engine::Vec3 DotAt(int n) { return At("/Dots/Dot" + std::to_string(n)).transform().position(); }
    std::vector<engine::GameObject*> Thumbnails()
    {
        std::vector<engine::GameObject*> out;
        // The list has no children in the template, so every child found here came from a capture,
        // with the newest at the back.
        for (const auto& child : At("/UI/Panel/List").children())
            if (!child->destroyPending())
                out.push_back(child.get());
        return out;
    }
    // Opens the gallery with one of its thumbnails (by its place in the list, or the newest) moved
    // into the list's view: they all lie at the template's place, which no finger reaches.
    static constexpr size_t kNewest = static_cast<size_t>(-1);
    engine::GameObject* OpenGalleryWithThumbnail(size_t index)
    {
        // The Gallery button lies under Can1, which the gallery mode hides, so this must be called
        // while in painting mode.
        Press("/UI/Can1/Gallery");
        std::vector<engine::GameObject*> thumbs = Thumbnails();
        // kNewest is the largest size_t and would fail the range check, so it is exempted by name.
        // ASSERT macros need a void function, hence the added failure and the null return, which
        // the callers check for.
        if (thumbs.empty() || (index != kNewest && index >= thumbs.size())) {
            ADD_FAILURE() << "no thumbnail " << index << " of " << thumbs.size();
            return nullptr;
        }
        engine::GameObject* thumb = index == kNewest ? thumbs.back() : thumbs[index];
        // At x = 40 the 16 wide thumbnail spans 32 to 48, inside the list's half width of 50 and
        // clear of the bar, which begins at 52.
        thumb->transform().SetAnchoredPosition({40, 0});
        Frames(1);
        return thumb;
    }
    std::vector<std::string> GalleryPictures()
    {
        return engine::Gallery::Pictures(ar.harness->dataRoot / "gallery");
    }
    // Captures share this one file name, so its presence tells only that something was captured
    // since the last delete. Tests that need to see a new write remove the file first.
    std::filesystem::path CacheFile() { return ar.harness->dataRoot / "cache" / "shared img.png"; }

    ArScene ar;
    std::string root;
};

void ExpectNear(engine::Vec3 a, engine::Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST_F(PaintingTest, taps_on_dots_make_marks_joined_two_by_two_into_named_lines)
{
    Load();
    TapDot(1);
    TapDot(2);
    TapDot(3);
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        ExpectNear(marks[n - 1]->transform().position(), DotAt(n));
        ExpectNear(marks[n - 1]->transform().localScale(), {0.1f, 0.1f, 0.1f});
    }
    auto lines = Lines();
    // Three taps make two lines: the first joins marks 1 and 2, and the third mark opens a new
    // line that still has a single point. The number in a name is that of the mark the line starts
    // from, hence 1 and 3.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "LineStartOnPint 1");
    ASSERT_EQ(lines[0].points.size(), 2u);
    ExpectNear(lines[0].points[0], DotAt(1));
    ExpectNear(lines[0].points[1], DotAt(2));
    EXPECT_EQ(lines[1].name, "LineStartOnPint 3");
    ASSERT_EQ(lines[1].points.size(), 1u);
    ExpectNear(lines[1].points[0], DotAt(3));
    EXPECT_TRUE(ar.Logged("new"));

    // A fourth tap, on the same dot again, completes the second line with a line of no length.
    TapDot(3);
    // The earlier list is a copy, so it has to be read again. The line count stays at two because
    // the fourth tap closes the open line, while the repeated dot still gets a mark of its own.
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].points.size(), 2u);
    ExpectNear(lines[1].points[1], DotAt(3));
    EXPECT_EQ(Marks().size(), 4u);
}

TEST_F(PaintingTest, a_tap_on_nothing_paints_nothing)
{
    Load();
    // This pixel is at the left edge, halfway up the screen, away from the dots and from the
    // corner buttons.
    Tap({5, 100});
    EXPECT_TRUE(Marks().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(PaintingTest, the_clear_removes_every_mark_and_line_and_the_next_line_is_the_first_again)
{
    Load();
    TapDot(1);
    TapDot(2);
    TapDot(3);
    Press("/UI/Can1/Clear");
    Frames(1);
    EXPECT_TRUE(Marks().empty());
    EXPECT_TRUE(Lines().empty());
    // CheckClear is static and shared by all marks, so it must have dropped again before the next
    // tap. The tap on dot 2 below confirms this, as its mark stays.
    EXPECT_FALSE(vantrel::ScriptClearPage::CheckClear);
    TapDot(2);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Three marks were made before the clear, so without a restarted count this line would be
    // named after mark 4.
    EXPECT_EQ(lines[0].name, "LineStartOnPint 1");
    EXPECT_EQ(Marks().size(), 1u);
}

TEST_F(PaintingTest, a_clear_keeps_a_mark_made_after_it_in_the_same_frame)
{
    Load();
    TapDot(1);
    // The clear runs in the pointer phase; the same release then paints in the per-frame step.
    ar.harness->engine->input().QueueMouse(0, true, MainCameraSees("/Dots/Dot2"));
    // The press gets a frame of its own, because painting happens on the release. That release is
    // queued next, and the clear is requested before the frame that handles it.
    Frames(1);
    ar.harness->engine->input().QueueMouse(0, false, MainCameraSees("/Dots/Dot2"));
    Paint().ClearPage();
    // The first frame handles the release with the clear already requested, and the second gives
    // the clear time to finish. Dot 1's mark goes and dot 2's stays, so the right count is one,
    // not zero or two.
    Frames(2);
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    ExpectNear(marks[0]->transform().position(), DotAt(2));
    EXPECT_FALSE(vantrel::ScriptClearPage::CheckClear);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(PaintingTest, a_release_on_a_button_with_a_dot_behind_it_paints_the_dot)
{
    Load();
    // "Capture" has no dot behind it.
    Press("/UI/Can1/Capture");
    Frames(1);
    // This is the control case: a press on a button alone paints nothing, so the mark found after
    // pressing Hint can only come from the dot behind it.
    EXPECT_TRUE(Marks().empty());
    Press("/UI/Can1/Hint");
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    ExpectNear(marks[0]->transform().position(), DotAt(3));
}

TEST_F(PaintingTest, locked_content_is_painted_where_the_main_cameras_ray_reaches_its_dots)
{
    Load();
    // The lock camera stands apart from the AR camera, so the two see the locked dots at different
    // pixels.
    ar.Object("LockCamera").transform().SetLocalPosition({0, 3, 0});
    // Losing the marker is what locks the content. Its path changes with that, so `root` has to
    // follow before anything is looked up.
    ar.Lost("P");
    ASSERT_TRUE(vantrel::SystemLock::isLock);
    root = kLocked;
    Frames(1);
    const engine::Camera* lockCamera = ar.Object("LockCamera").GetComponent<engine::Camera>();
    engine::Vec3 drawn = lockCamera->WorldToScreenPoint(DotAt(1));
    // The point must lie on the screen, or the tap would paint nothing for the wrong reason and
    // the check below would prove nothing.
    ASSERT_TRUE(engine::Screen::size().Contains(drawn.x, drawn.y));
    // Where the lock camera draws the dot the AR camera's ray passes by it.
    Tap({drawn.x, drawn.y});
    EXPECT_TRUE(Marks().empty());
    // Where the AR camera's ray meets the locked dot, it is painted.
    engine::Vec2 reached = MainCameraSees("/Dots/Dot1");
    ASSERT_TRUE(engine::Screen::size().Contains(reached.x, reached.y));
    Tap(reached);
    auto marks = Marks();
    ASSERT_EQ(marks.size(), 1u);
    ExpectNear(marks[0]->transform().position(), DotAt(1));
    // at() throws when there is no line, which fails the test instead of reading past the end of
    // the list.
    EXPECT_EQ(Lines().at(0).name, "LineStartOnPint 1");
}

TEST_F(PaintingTest, the_gallery_mode_stops_painting_and_shows_the_gallery_controls)
{
    Load();
    // The template sets the bar to 0.25, so a value of 1 shows that the start moved it. The panel
    // begins hidden through its alpha of 0, and Back is hidden although the template leaves it
    // active.
    EXPECT_FLOAT_EQ(At("/UI/Bar").GetComponent<engine::Scrollbar>()->value, 1);
    EXPECT_FLOAT_EQ(At("/UI/Panel").GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(At("/UI/Back").activeSelf());
    Press("/UI/Can1/Gallery");
    Frames(1);
    EXPECT_TRUE(Systembtn::showGallery);
    EXPECT_FALSE(PaintGM::CheckPaint);
    EXPECT_FALSE(At("/UI/Can1").activeSelf());
    for (const char* button : {"/UI/Back", "/UI/Show", "/UI/Delete"})
        EXPECT_TRUE(At(button).activeSelf()) << button;
    EXPECT_FLOAT_EQ(At("/UI/Panel").GetComponent<engine::CanvasGroup>()->alpha, 1);
    // The same tap paints a mark once Back has been pressed, at the end of this test, so it is the
    // mode that stops it here and not a missed dot.
    TapDot(1);
    EXPECT_TRUE(Marks().empty());

    Press("/UI/Back");
    Frames(1);
    EXPECT_FALSE(Systembtn::showGallery);
    EXPECT_TRUE(At("/UI/Can1").activeSelf());
    EXPECT_FLOAT_EQ(At("/UI/Panel").GetComponent<engine::CanvasGroup>()->alpha, 0);
    TapDot(1);
    EXPECT_EQ(Marks().size(), 1u);
}

TEST_F(PaintingTest, a_capture_writes_a_screen_size_picture_into_the_cache_the_gallery_and_a_thumbnail)
{
    Load();
    TapDot(1);
    Press("/UI/Can1/Capture");
    ASSERT_EQ(Thumbnails().size(), 1u);
    EXPECT_EQ(TakeScreenShot::I, 1);
    EXPECT_TRUE(At("/UI/Preview").activeSelf());
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    EXPECT_EQ(Gallery().currentSnapFilePath, CacheFile().string());
    auto pictures = GalleryPictures();
    ASSERT_EQ(pictures.size(), 1u);
    // regex_match needs the whole name to fit: the Vantrel folder, the prefix, digits only and the
    // .png ending. The digits themselves are left open.
    EXPECT_TRUE(std::regex_match(pictures[0], std::regex(R"(Vantrel/Vantrel_\d+\.png)"))) << pictures[0];
    auto png = engine::ReadPng(CacheFile());
    ASSERT_TRUE(png.ok());
    EXPECT_EQ((*png)->width(), kWidth);
    EXPECT_EQ((*png)->height(), kHeight);
    auto* thumbnail = Thumbnails()[0]->GetComponent<engine::Image>();
    // The pointers are compared, so the thumbnail must show the very picture the gallery holds and
    // not an equal copy. It also has to fill the first of the empty slots.
    EXPECT_EQ(thumbnail->sprite.get(), Gallery().screenshot.get());
    EXPECT_EQ(Gallery().image[0].Get(), thumbnail);
    EXPECT_TRUE(ar.Logged("Permission result: Granted"));
}

TEST_F(PaintingTest, thirty_three_captures_fill_the_gallery_the_next_does_nothing_and_a_delete_makes_room)
{
    Load();
    for (int n = 1; n <= 33; ++n) {
        Press("/UI/Can1/Capture");
        // Checking after each capture makes a failure point to the capture that added no
        // thumbnail, instead of showing a wrong total at the end.
        ASSERT_EQ(Thumbnails().size(), static_cast<size_t>(n));
    }
    ASSERT_EQ(GalleryPictures().size(), 33u);
    EXPECT_EQ(TakeScreenShot::I, 33);
    // The earlier captures left the cache file behind. With it removed, a refused capture can be
    // told from one that wrote the file but added no thumbnail.
    std::filesystem::remove(CacheFile());
    Press("/UI/Can1/Capture");
    Frames(1);
    EXPECT_EQ(Thumbnails().size(), 33u);
    EXPECT_EQ(GalleryPictures().size(), 33u);
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_EQ(TakeScreenShot::I, 33);

    // Select the newest thumbnail (all lie at the template's place) and delete it in the gallery.
    engine::GameObject* last = OpenGalleryWithThumbnail(kNewest);
    ASSERT_NE(last, nullptr);
    // A thumbnail is tapped at its centre rather than pressed by path, since the thumbnails share
    // one name and a path cannot pick out the newest.
    Tap(Centre(*last));
    ASSERT_TRUE(last->GetComponent<BtnArrayImg>()->checkselect);
    Press("/UI/Delete");
    Frames(1);
    EXPECT_EQ(Thumbnails().size(), 32u);
    EXPECT_EQ(TakeScreenShot::I, 32);
    // Capture lies under Can1, which is hidden in the gallery mode, so the way back to painting
    // comes first.
    Press("/UI/Back");
    Press("/UI/Can1/Capture");
    EXPECT_EQ(Thumbnails().size(), 33u);
    // The delete took a thumbnail but no saved picture, so the phone gallery goes from 33 to 34
    // while the thumbnails only return to 33.
    EXPECT_EQ(GalleryPictures().size(), 34u);
    EXPECT_TRUE(std::filesystem::exists(CacheFile()));
}

TEST_F(PaintingTest, a_delete_removes_the_selected_thumbnail_and_the_cache_file_but_not_the_gallery_copy)
{
    Load();
    Press("/UI/Can1/Capture");
    Press("/UI/Can1/Capture");
    ASSERT_EQ(Thumbnails().size(), 2u);
    engine::GameObject* second = OpenGalleryWithThumbnail(1);
    ASSERT_NE(second, nullptr);
    // A delete with nothing selected removes only the cache file.
    Press("/UI/Delete");
    // Several frames pass so that a delete request left waiting would have had time to act. It
    // must be gone by now, or it would meet the thumbnail selected next.
    Frames(10);
    EXPECT_EQ(Thumbnails().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
    EXPECT_FALSE(BtnArrayImg::checkDestory);

    Tap(Centre(*second));
    EXPECT_TRUE(second->GetComponent<BtnArrayImg>()->checkselect);
    // Selection is kept per thumbnail, so a tap on the second must leave the first alone.
    // Otherwise the delete that follows could take both.
    EXPECT_FALSE(Thumbnails()[0]->GetComponent<BtnArrayImg>()->checkselect);
    Press("/UI/Delete");
    Frames(1);
    ASSERT_EQ(Thumbnails().size(), 1u);
    EXPECT_EQ(TakeScreenShot::I, 1);
    EXPECT_FALSE(BtnArrayImg::checkDestory);
    EXPECT_EQ(GalleryPictures().size(), 2u);

    // Delete then capture: the cache file is written again and saved.
    Press("/UI/Back");
    Press("/UI/Can1/Capture");
    EXPECT_TRUE(std::filesystem::exists(CacheFile()));
    // Two pictures were saved before and the delete removed neither, so this capture makes three.
    // The list had one thumbnail left and now has two.
    EXPECT_EQ(GalleryPictures().size(), 3u);
    EXPECT_EQ(Thumbnails().size(), 2u);
}

TEST_F(PaintingTest, a_selection_ends_half_a_second_after_the_next_press)
{
    Load();
    Press("/UI/Can1/Capture");
    engine::GameObject* thumb = OpenGalleryWithThumbnail(0);
    ASSERT_NE(thumb, nullptr);
    Tap(Centre(*thumb));
    ASSERT_TRUE(thumb->GetComponent<BtnArrayImg>()->checkselect);
    // Running 0.6 seconds goes past the half second that a selection lasts. The other tests press
    // Delete or Show straight after the tap, while the selection still holds.
    ASSERT_TRUE(ar.harness->engine->RunFor(0.6).ok());
    EXPECT_FALSE(thumb->GetComponent<BtnArrayImg>()->checkselect);
    // A delete after the selection ended keeps the thumbnail.
    Press("/UI/Delete");
    Frames(1);
    EXPECT_EQ(Thumbnails().size(), 1u);
}

TEST_F(PaintingTest, a_shown_thumbnail_goes_to_the_viewer_and_is_no_longer_selected_and_not_deleted)
{
    Load();
    Press("/UI/Can1/Capture");
    engine::GameObject* thumb = OpenGalleryWithThumbnail(0);
    ASSERT_NE(thumb, nullptr);
    auto* viewer = At("/UI/Panel/Showimg").GetComponent<engine::Image>();
    EXPECT_FALSE(viewer->enabled());
    Tap(Centre(*thumb));
    Press("/UI/Show");
    // The viewer's image was disabled before, so this shows that Show turned it on. The frame
    // around it is a separate image and has to be enabled too.
    EXPECT_TRUE(viewer->enabled());
    EXPECT_TRUE(At("/UI/Panel/Frame").GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(viewer->sprite.get(), Gallery().screenshot.get());
    // Showing ends the selection and uses up the static Show request. That is why the Delete
    // pressed below finds nothing selected and the thumbnail stays.
    EXPECT_FALSE(thumb->GetComponent<BtnArrayImg>()->checkselect);
    EXPECT_FALSE(BtnArrayImg::Show);
    EXPECT_FALSE(ar.Object("CanvasTop").activeSelf());
    Press("/UI/Delete");
    Frames(1);
    EXPECT_EQ(Thumbnails().size(), 1u);
}

TEST_F(PaintingTest, the_hubs_close_with_the_viewer_open_returns_to_painting_and_clears_the_page)
{
    Load();
    TapDot(1);
    TapDot(2);
    Press("/UI/Can1/Capture");
    engine::GameObject* thumb = OpenGalleryWithThumbnail(0);
    ASSERT_NE(thumb, nullptr);
    Tap(Centre(*thumb));
    Press("/UI/Show");
    ASSERT_FALSE(ar.Object("CanvasTop").activeSelf());
    ar.Lost("P");
    ASSERT_TRUE(vantrel::SystemLock::isLock);
    root = kLocked;
    // The close comes while the content is locked and the viewer is still open, so the reset has
    // to undo both the viewer and the gallery mode, not just the painting.
    ar.Hub().ClearLock();
    ASSERT_TRUE(PaintGM::CheckReset_2);
    // The content is hidden by the close: the request waits for its next show.
    ar.Found("P");
    root = kPaint;
    // The content is shown again under the marker, so `root` goes back to the tracked path. These
    // frames let it take up the waiting request, which must then be cleared or it would reset the
    // page again.
    Frames(2);
    EXPECT_FALSE(PaintGM::CheckReset_2);
    EXPECT_TRUE(ar.Object("CanvasTop").activeSelf());
    EXPECT_FALSE(At("/UI/Panel/Showimg").GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(Systembtn::showGallery);
    EXPECT_TRUE(PaintGM::CheckPaint);
    EXPECT_TRUE(Marks().empty());
    EXPECT_TRUE(Lines().empty());
    // The reset clears the page only: marks and lines go, while the captured thumbnail stays in
    // the gallery.
    EXPECT_EQ(Thumbnails().size(), 1u);
    EXPECT_EQ(TakeScreenShot::I, 1);
}

TEST_F(PaintingTest, a_delete_never_removes_a_file_outside_the_temporary_cache)
{
    Load();
    const auto outside = ar.harness->dataRoot / "keep.png";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the delete is tried.
    std::ofstream(outside) << "picture";
    // The path begins with the cache folder, but its ".." leads back out to keep.png. Comparing
    // the beginning of the text would not be enough to see that the file lies outside.
    Gallery().currentSnapFilePath = (ar.harness->dataRoot / "cache" / ".." / "keep.png").string();
    Press("/UI/Can1/Gallery");
    Press("/UI/Delete");
    EXPECT_TRUE(std::filesystem::exists(outside));
}

TEST_F(PaintingTest, the_connect_button_adds_the_last_mark_to_a_line_that_then_never_closes)
{
    Load();
    // With no mark made yet there is nothing to connect, so the call must leave the page without a
    // line.
    Paint().NewlineConnect();
    EXPECT_TRUE(Lines().empty());
    TapDot(1);
    Paint().NewlineConnect();
    TapDot(2);
    TapDot(3);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The points are dot 1, dot 1 again from the connect call, dot 2 and dot 3. Ordinary taps
    // would have closed the line at two points and begun another with the third.
    ASSERT_EQ(lines[0].points.size(), 4u);
    ExpectNear(lines[0].points[1], DotAt(1));
    ExpectNear(lines[0].points[3], DotAt(3));
    EXPECT_EQ(Paint().PL, 4);
}

namespace {

using testing_support::scene::Component;
using testing_support::scene::Object;

// The pen test needs a plain scene and no marker content, so it uses the shared activity fixture
// instead of the AR one above.
class DrawLineScriptTest : public testing_support::ActivityTest {};

} // namespace

TEST_F(DrawLineScriptTest, a_pen_touching_a_zone_tagged_s1_or_s2_moves_to_that_scene_object)
{
    for (const char* tag : {"s1", "s2"}) {
        SCOPED_TRACE(tag);
        // The previous pass's app is destroyed before the statics are reset, so the second scene
        // starts with nothing left over from the first.
        app.reset();
        testing_support::ResetAppStatics();
        // The zone is 2 units wide around the origin and reaches x = 1, while the pen spans 0.4 to
        // 0.6. They overlap from the start, so the pen needs no movement to touch the zone.
        Open(testing_support::scene::Objects({
            Object("s1").Set("transform", {{"position", {10, 0, 0}}}),
            Object("s2").Set("transform", {{"position", {20, 0, 0}}}),
            Object("Zone").Set("tag", tag).With(Component("BoxCollider").Set("isTrigger", true).Set("size", {2, 2, 2})),
            Object("Pen").Set("transform", {{"position", {0.5, 0, 0}}})
                .With(Component("BoxCollider").Set("size", {0.2, 0.2, 0.2}))
                .With(Component("DrawLineScript")),
        }));
        EXPECT_EQ(vantrel::DrawLineScript::s1.Get(), At("s1"));
        Frames(3);
        // The targets at x = 10 and x = 20 lie far from each other and from the pen's start at
        // 0.5, so its final position tells which object it moved to, or that it did not move at
        // all.
        const engine::Vec3 expected = std::string(tag) == "s1" ? engine::Vec3{10, 0, 0} : engine::Vec3{20, 0, 0};
        ExpectNear(At("Pen")->transform().position(), expected);
    }
}
