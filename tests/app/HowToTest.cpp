// The how-to pagers: the picture pager with its buttons and page text, and the paged scroll view
// with its layout, snapping swipes, page icons and the go button of the last page. Swipes go
// through the pointer, the scroll view's drag events and the engine's clock.

#include "app/HowToFinish.hpp"
#include "app/HowToSlide.hpp"
#include "app/ScrollSnapRect.hpp"
#include "platform/input/input.hpp"
#include "platform/render/texture.hpp"

#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace vantrel;
using namespace testing_support;
using engine::Vec2;

namespace engine {
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
} // namespace engine

namespace {

// The errors logged: a handler that failed at the dispatch boundary leaves one.
std::vector<std::string> Errors(const engine::MemoryLogSink& log)
{
    std::vector<std::string> errors;
    for (const auto& entry : log.entries)
        if (entry.level == engine::LogLevel::Error)
            errors.push_back(entry.text);
    return errors;
}

std::string Png(int width, int height)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 200);
    auto bytes = engine::EncodePng(width, height, rgba.data());
    return bytes ? *bytes : std::string();
}

// ---- The picture pager --------------------------------------------------------------------------

class HowToSlideTest : public ::testing::Test {
protected:
    void Open(int pictures)
    {
        ResetAppStatics();
        std::string sprites;
        for (int i = 0; i < pictures; ++i) {
            std::string path = "pictures/page" + std::to_string(i) + ".png";
            project.File(path, Png(4 + i, 4));
            sprites += (i ? ", \"" : "\"") + path + "\"";
        }
        project.Scene("HowTo", R"([{"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
            "components": [{"type": "Canvas"}], "children": [
              {"name": "Picture", "rect": {"sizeDelta": [600, 800]}, "components": [{"type": "Image"}]},
              {"name": "Page", "components": [{"type": "Text", "text": "from the scene"}]},
              {"name": "Next", "components": [{"type": "Button"}]},
              {"name": "Prev", "components": [{"type": "Button"}]},
              {"name": "Pager", "components": [{"type": "HowToSlide", "next": "Canvas/Next",
                "prev": "Canvas/Prev", "text_path": "Canvas/Page", "image": "Canvas/Picture",
                "sprites": [)" + sprites + "]}]}]}]");
        app = std::make_unique<AppHarness>(project);
        app->Load("HowTo");
        pager = app->Find("Canvas/Pager")->GetComponent<HowToSlide>();
    }
    std::string PageText() { return app->Find("Canvas/Page")->GetComponent<engine::Text>()->text; }
    bool Shown(const char* path) { return app->Find(path) != nullptr; }
    std::string Picture()
    {
        auto& sprite = app->Find("Canvas/Picture")->GetComponent<engine::Image>()->sprite;
        return sprite ? sprite->name : "none";
    }

    TempProject project;
    std::unique_ptr<AppHarness> app;
    HowToSlide* pager = nullptr;
};

TEST_F(HowToSlideTest, four_pictures_page_forward_to_the_last_and_stop_there)
{
    Open(4);
    EXPECT_FALSE(Shown("Canvas/Prev"));
    EXPECT_TRUE(Shown("Canvas/Next"));
    EXPECT_EQ(Picture(), "page0");
    EXPECT_EQ(PageText(), "from the scene");

    for (int i = 0; i < 3; ++i)
        pager->Next();
    EXPECT_EQ(PageText(), "4/4");
    EXPECT_EQ(pager->index, 3);
    EXPECT_EQ(Picture(), "page3");
    EXPECT_FALSE(Shown("Canvas/Next"));
    EXPECT_TRUE(Shown("Canvas/Prev"));

    // The next button is hidden, but a binding may still call it: nothing moves.
    pager->Next();
    EXPECT_EQ(PageText(), "4/4");
    EXPECT_EQ(pager->index, 3);
    EXPECT_EQ(Picture(), "page3");

    pager->Prev();
    EXPECT_EQ(PageText(), "3/4");
    EXPECT_EQ(Picture(), "page2");
    EXPECT_TRUE(Shown("Canvas/Next"));
}

TEST_F(HowToSlideTest, prev_on_the_first_picture_rewrites_the_page_text)
{
    Open(4);
    pager->Prev();
    EXPECT_EQ(PageText(), "1/4");
    EXPECT_EQ(pager->index, 0);
    EXPECT_FALSE(Shown("Canvas/Prev"));
    EXPECT_EQ(Picture(), "page0");
}

TEST_F(HowToSlideTest, a_pager_without_pictures_does_nothing)
{
    Open(0);
    pager->Next();
    pager->Prev();
    app->Frames(1);
    EXPECT_EQ(PageText(), "from the scene");
    EXPECT_EQ(pager->index, 0);
    EXPECT_EQ(Picture(), "none");
    EXPECT_EQ(Errors(app->log), std::vector<std::string>{});
}

// ---- The paged scroll view ----------------------------------------------------------------------

struct PagerOptions {
    int pages = 4;
    Vec2 view{800, 600};
    bool horizontal = true;
    bool vertical = false;
    int startingPage = 0;
    int icons = 4;              // children of the icon row
    bool iconImages = true;     // every icon has an image
    bool pictures = true;       // both icon pictures are set
};

class ScrollSnapTest : public ::testing::Test {
protected:
    void Open(const PagerOptions& o = {})
    {
        ResetAppStatics();
        project.File("pictures/off.png", Png(10, 10)).File("pictures/on.png", Png(20, 14));
        std::string pages, icons;
        for (int i = 0; i < o.pages; ++i)
            pages += std::string(i ? "," : "") + R"({"name": "Page)" + std::to_string(i) +
                     R"(", "rect": {"sizeDelta": [)" + std::to_string(o.view.x) + ", " + std::to_string(o.view.y) +
                     R"(]}, "components": [{"type": "Image"}]})";
        for (int i = 0; i < o.icons; ++i)
            icons += std::string(i ? "," : "") + R"({"name": "Icon)" + std::to_string(i) +
                     R"(", "rect": {"sizeDelta": [5, 5]}, "components": [)" +
                     (o.iconImages || i != 1 ? R"({"type": "Image"})" : "") + "]}";
        std::string snap = R"({"type": "ScrollSnapRect", "startingPage": )" + std::to_string(o.startingPage) +
                           R"(, "pageSelectionIcons": "Canvas/Icons", "nextButton": "Canvas/Next",
                              "prevButton": "Canvas/Prev")" +
                           (o.pictures ? R"(, "unselectedPage": "pictures/off.png", "selectedPage": "pictures/on.png")"
                                       : R"(, "selectedPage": "pictures/on.png")") +
                           "}";
        project.Scene("HowTo", R"([{"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
            "components": [{"type": "Canvas"}], "children": [
              {"name": "Pager", "rect": {"sizeDelta": [)" +
                                   std::to_string(o.view.x) + ", " + std::to_string(o.view.y) + R"(]},
               "components": [{"type": "Image"},
                 {"type": "ScrollRect", "content": "Canvas/Pager/Content", "horizontal": )" +
                                   (o.horizontal ? "true" : "false") + R"(, "vertical": )" +
                                   (o.vertical ? "true" : "false") + R"(}, )" + snap + R"(],
               "children": [{"name": "Content", "rect": {"sizeDelta": [0, 0]}, "children": [)" +
                                   pages + R"(]}]},
              {"name": "Icons", "rect": {"anchoredPosition": [0, -500]}, "children": [)" +
                                   icons + R"(]},
              {"name": "Next", "rect": {"anchoredPosition": [400, -700]}, "components": [{"type": "Button"}]},
              {"name": "Prev", "rect": {"anchoredPosition": [-400, -700]}, "components": [{"type": "Button"}]},
              {"name": "Go", "rect": {"anchoredPosition": [0, -800]}, "components": [{"type": "Button"}]},
              {"name": "Finish", "components": [{"type": "HowToFinish", "goBtn": "Canvas/Go",
                                                 "scrollSnap": "Canvas/Pager"}]}]}])");
        app.reset();
        app = std::make_unique<AppHarness>(project);
        app->Load("HowTo");
        app->Frames(1); // the start hooks
        snap_ = app->Find("Canvas/Pager")->GetComponent<ScrollSnapRect>();
        content = &app->Find("Canvas/Pager/Content")->transform();
    }

    // One finger from the middle of the pager: it crosses the drag threshold in its first move (the
    // drag begins there and the content has not moved yet), then moves `distance` further along the
    // pager's axis (minus is back) evenly and lifts `seconds` after the drag began.
    void Swipe(float distance, double seconds)
    {
        // Right of the middle, so that a long swipe to the left stays near the screen.
        const Vec2 start{900, 960};
        const float threshold = 10;
        int frames = static_cast<int>(std::lround(seconds * 60));
        auto along = [&](float d) {
            // Forward is to the left on a horizontal pager, up on a vertical one.
            return snap_->_horizontal ? Vec2{start.x - d, start.y} : Vec2{start.x, start.y + d};
        };
        float sign = distance < 0 ? -1.0f : 1.0f;
        auto& input = app->engine->input();
        input.QueueMouse(0, true, start);
        app->Frames(1);
        input.QueueMouseMove(along(sign * threshold));
        app->Frames(1);
        for (int i = 1; i < frames; ++i) {
            input.QueueMouseMove(along(sign * threshold + distance * static_cast<float>(i) / (frames - 1)));
            app->Frames(1);
        }
        input.QueueMouse(0, false, along(sign * threshold + distance));
        app->Frames(1);
    }
    void Settle() { app->Frames(120); }
    std::vector<Vec2> Places() { return snap_->_pagePositions; }
    engine::Image* Icon(int i) { return app->Find("Canvas/Icons/Icon" + std::to_string(i))->GetComponent<engine::Image>(); }
    std::string IconPicture(int i)
    {
        auto& sprite = Icon(i)->sprite;
        return sprite ? sprite->name : "none";
    }
    bool GoShown() { return app->Find("Canvas/Go") != nullptr; }

    TempProject project;
    std::unique_ptr<AppHarness> app;
    ScrollSnapRect* snap_ = nullptr;
    engine::Transform* content = nullptr;
};

TEST_F(ScrollSnapTest, pages_are_laid_out_in_whole_units_side_by_side_or_one_below_the_other)
{
    struct Case {
        Vec2 view;
        bool horizontal;
        int startingPage;
        int limit;
        Vec2 contentSize;
        std::vector<Vec2> pages; // each page's place in the content
        Vec2 contentAt;
    } cases[] = {
        {{800, 600}, true, 0, 800, {2400, 0}, {{-800, 0}, {0, 0}, {800, 0}}, {800, 0}},
        // 801.7 wide: pages of 801, a content of 2403 whose half, 1201.5, is cut to 1201.
        {{801.7f, 600}, true, 2, 801, {2403, 0}, {{-801, 0}, {0, 0}, {801, 0}}, {-801, 0}},
        {{800, 599.9f}, false, 1, 599, {0, 1797}, {{0, 599}, {0, 0}, {0, -599}}, {0, 0}},
        // A starting page past the end is the last page.
        {{800, 600}, true, 7, 800, {2400, 0}, {{-800, 0}, {0, 0}, {800, 0}}, {-800, 0}},
        // Three pages of a view 1e9 wide make a content past an int.
        {{1e9f, 600}, true, 0, 1000000000, {3e9f, 0}, {{-1e9f, 0}, {0, 0}, {1e9f, 0}}, {1e9f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.x << "x" << c.view.y << " from page " << c.startingPage);
        Open({.pages = 3, .view = c.view, .horizontal = c.horizontal, .vertical = !c.horizontal,
              .startingPage = c.startingPage, .icons = 3});
        EXPECT_EQ(snap_->_pageCount, 3);
        EXPECT_EQ(snap_->_fastSwipeThresholdMaxLimit, c.limit);
        EXPECT_EQ(content->sizeDelta, c.contentSize);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(content->GetChild(i)->anchoredPosition(), c.pages[i]) << "page " << i;
            EXPECT_EQ(Places()[i], (Vec2{-c.pages[i].x, -c.pages[i].y})) << "page " << i;
        }
        EXPECT_EQ(content->anchoredPosition(), c.contentAt);
        EXPECT_EQ(snap_->_currentPage, std::min(c.startingPage, 2));
    }
}

TEST_F(ScrollSnapTest, a_view_wider_than_an_int_limits_a_fast_swipe_to_the_widest_int)
{
    Open({.pages = 3, .view = {3e38f, 600}, .icons = 3});
    EXPECT_EQ(snap_->_fastSwipeThresholdMaxLimit, INT_MAX);
    EXPECT_EQ(Places()[1], (Vec2{0, 0}));
}

TEST_F(ScrollSnapTest, a_scroll_view_on_both_axes_or_neither_is_taken_as_horizontal_with_a_warning)
{
    for (bool both : {true, false}) {
        Open({.horizontal = both, .vertical = both});
        EXPECT_TRUE(app->log.Contains("Confusing setting of horizontal/vertical direction. Default set to horizontal."));
        EXPECT_TRUE(snap_->_horizontal);
        EXPECT_EQ(content->sizeDelta, (Vec2{3200, 0}));
    }
}

TEST_F(ScrollSnapTest, a_quick_short_swipe_turns_one_page_and_any_other_drag_ends_on_the_nearest_page)
{
    // Pages 800 wide; the fast-swipe time is 0.3 s and its distance 100 to one page (800).
    struct Case {
        int from;
        float distance;
        double seconds;
        int page;
    } cases[] = {
        {0, 150, 0.2, 1},   // quick: one page on, though the content is nearest page 0
        {0, 150, 0.4, 0},   // slow: back to the nearest page
        {0, 850, 0.2, 1},   // longer than a page: nearest page
        {0, 1300, 0.2, 2},  // longer than a page: nearest page, two on
        {0, 90, 0.2, 0},    // too short for a swipe
        {2, -150, 0.2, 1},  // quick, back
        {3, 150, 0.2, 3},   // quick past the last page: stays on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " in " << c.seconds << " s from page " << c.from);
        Open({.startingPage = c.from});
        Swipe(c.distance, c.seconds);
        EXPECT_EQ(snap_->_currentPage, c.page);
        EXPECT_TRUE(snap_->_lerp);
        Settle();
        EXPECT_FALSE(snap_->_lerp);
        EXPECT_EQ(content->anchoredPosition(), Places()[c.page]);
        EXPECT_EQ(snap_->GetComponent<engine::ScrollRect>()->velocity, (Vec2{}));
    }
}

TEST_F(ScrollSnapTest, a_vertical_pager_turns_forward_on_an_upward_swipe)
{
    Open({.view = {800, 600}, .horizontal = false, .vertical = true});
    Swipe(150, 0.2);
    EXPECT_EQ(snap_->_currentPage, 1);
    Settle();
    EXPECT_EQ(content->anchoredPosition(), Places()[1]);
}

TEST_F(ScrollSnapTest, the_glide_covers_a_fraction_of_the_way_each_frame_and_lands_on_the_page)
{
    Open();
    snap_->NextScreen();
    EXPECT_EQ(snap_->_currentPage, 1);
    app->Frames(1);
    // One frame at 1/60 s with a rate of 10: a sixth of the 800 units.
    EXPECT_NEAR(content->anchoredPosition().x, 1200 - 800.0f / 6, 1e-3);
    Settle();
    EXPECT_EQ(content->anchoredPosition(), Places()[1]);
}

TEST_F(ScrollSnapTest, the_previous_and_next_buttons_glide_from_the_page_current_at_the_press)
{
    Open();
    auto* next = app->Find("Canvas/Next")->GetComponent<engine::Button>();
    auto* prev = app->Find("Canvas/Prev")->GetComponent<engine::Button>();
    next->Press();
    next->Press();
    EXPECT_EQ(snap_->_currentPage, 2);
    prev->Press();
    EXPECT_EQ(snap_->_currentPage, 1);
    Settle();
    EXPECT_EQ(content->anchoredPosition(), Places()[1]);
}

TEST_F(ScrollSnapTest, the_go_button_shows_exactly_while_the_last_page_is_current)
{
    Open();
    app->Frames(1);
    EXPECT_FALSE(GoShown());
    snap_->NextScreen();
    snap_->NextScreen();
    app->Frames(1);
    EXPECT_FALSE(GoShown());
    // The glide toward the last page has only begun: the button is there already.
    snap_->NextScreen();
    app->Frames(1);
    EXPECT_TRUE(snap_->_lerp);
    EXPECT_TRUE(GoShown());
    Settle();
    EXPECT_TRUE(GoShown());
    snap_->PreviousScreen();
    app->Frames(1);
    EXPECT_FALSE(GoShown());
    // A swipe from page 2 to the last page shows it too.
    Swipe(150, 0.2);
    EXPECT_TRUE(GoShown());
}

TEST_F(ScrollSnapTest, page_icons_mark_the_nearest_page_sized_to_their_pictures)
{
    Open();
    EXPECT_TRUE(snap_->_showPageSelection);
    EXPECT_EQ(IconPicture(0), "on");
    EXPECT_EQ(Icon(0)->transform().sizeDelta, (Vec2{20, 14}));
    // The others keep what the scene gave them until they have been marked once.
    EXPECT_EQ(IconPicture(1), "none");
    EXPECT_EQ(Icon(1)->transform().sizeDelta, (Vec2{5, 5}));

    Swipe(150, 0.2);
    Settle();
    EXPECT_EQ(IconPicture(0), "off");
    EXPECT_EQ(Icon(0)->transform().sizeDelta, (Vec2{10, 10}));
    EXPECT_EQ(IconPicture(1), "on");
    EXPECT_EQ(Icon(1)->transform().sizeDelta, (Vec2{20, 14}));
}

TEST_F(ScrollSnapTest, page_icons_are_off_unless_both_pictures_and_one_icon_per_page_are_there)
{
    Open({.icons = 3});
    EXPECT_FALSE(snap_->_showPageSelection);
    EXPECT_TRUE(app->log.Contains("Different count of pages and selection icons - will not show page selection"));
    EXPECT_EQ(IconPicture(0), "none");

    Open({.pictures = false});
    EXPECT_FALSE(snap_->_showPageSelection);
    EXPECT_FALSE(app->log.Contains("Different count"));
    Swipe(150, 0.2);
    Settle();
    EXPECT_EQ(IconPicture(0), "none");
}

TEST_F(ScrollSnapTest, an_icon_without_an_image_is_reported_and_skipped)
{
    Open({.iconImages = false});
    EXPECT_TRUE(app->log.Contains("Page selection icon at position 1 is missing Image component"));
    EXPECT_TRUE(snap_->_showPageSelection);
    Swipe(150, 0.2);
    Settle();
    EXPECT_EQ(IconPicture(0), "off");
    Swipe(150, 0.2);
    Settle();
    EXPECT_EQ(snap_->_currentPage, 2);
    EXPECT_EQ(IconPicture(2), "on");
    EXPECT_EQ(Errors(app->log), std::vector<std::string>{});
}

TEST_F(ScrollSnapTest, a_pager_without_pages_does_nothing)
{
    Open({.pages = 0, .icons = 0});
    EXPECT_EQ(snap_->_pageCount, 0);
    EXPECT_EQ(content->sizeDelta, (Vec2{0, 0}));
    snap_->NextScreen();
    snap_->PreviousScreen();
    Swipe(150, 0.2);
    Swipe(300, 0.5);
    app->Frames(5);
    EXPECT_EQ(snap_->_currentPage, 0);
    EXPECT_FALSE(snap_->_lerp);
    EXPECT_EQ(snap_->GetNearestPage(), 0);
    EXPECT_FALSE(GoShown());
    EXPECT_EQ(Errors(app->log), std::vector<std::string>{});
}

} // namespace
