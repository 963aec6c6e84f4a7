/*
 * Start lays the pages out once and records in `_pagePositions` the content position that brings
 * each page into view; jumps, glides and the nearest-page search all read that list. Button
 * presses and drag ends go through LerpToPage, which only sets a target, and Update then moves the
 * content toward it. A new drag cancels the glide, and its end picks the next target from time,
 * distance and direction. The layout is not recomputed after Start, so a later change of view size
 * or page count is not followed.
 */
#include "app/ScrollSnapRect.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vantrel {

using engine::Vec2;

void ScrollSnapRect::Describe(engine::TypeBuilder<ScrollSnapRect>& t)
{
    t.Field(VANTREL_MEMBER(ScrollSnapRect, startingPage))
        .Field(VANTREL_MEMBER(ScrollSnapRect, fastSwipeThresholdTime))
        .Field(VANTREL_MEMBER(ScrollSnapRect, fastSwipeThresholdDistance))
        .Field(VANTREL_MEMBER(ScrollSnapRect, decelerationRate))
        .Field(VANTREL_MEMBER(ScrollSnapRect, prevButton))
        .Field(VANTREL_MEMBER(ScrollSnapRect, nextButton))
        .Field(VANTREL_MEMBER(ScrollSnapRect, unselectedPage))
        .Field(VANTREL_MEMBER(ScrollSnapRect, selectedPage))
        .Field(VANTREL_MEMBER(ScrollSnapRect, pageSelectionIcons))
        .Property("_fastSwipeThresholdMaxLimit", [](const ScrollSnapRect& s) { return s._fastSwipeThresholdMaxLimit; })
        .Property("_horizontal", [](const ScrollSnapRect& s) { return s._horizontal; })
        .Property("_pageCount", [](const ScrollSnapRect& s) { return s._pageCount; })
        .Property("_currentPage", [](const ScrollSnapRect& s) { return s._currentPage; })
        .Property("_lerp", [](const ScrollSnapRect& s) { return s._lerp; })
        .Property("_pagePositions", [](const ScrollSnapRect& s) { return s._pagePositions; })
        .Property("_showPageSelection", [](const ScrollSnapRect& s) { return s._showPageSelection; })
        .Op(VANTREL_MEMBER(ScrollSnapRect, NextScreen))
        .Op(VANTREL_MEMBER(ScrollSnapRect, PreviousScreen));
}

void ScrollSnapRect::Start()
{
    _scrollRectComponent = GetComponent<engine::ScrollRect>();
    _scrollRectRect = &transform();
    // Returning here leaves `_container` null and `_pageCount` 0, the two states that the drag
    // handlers and page methods test before they touch the content.
    if (!_scrollRectComponent || !_scrollRectComponent->content) {
        engine::Debug::LogWarning("ScrollSnapRect on '" + gameObject().Path() + "' needs a scroll view with a content");
        return;
    }
    _container = _scrollRectComponent->content;
    _pageCount = _container->childCount();

    bool h = _scrollRectComponent->horizontal, v = _scrollRectComponent->vertical;
    if (h && !v)
        _horizontal = true;
    else if (!h && v)
        _horizontal = false;
    else {
        engine::Debug::LogWarning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;

    // The order matters: SetPage reads the positions filled here, and InitPageSelection must
    // collect the icons before SetPageSelection can mark one.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    SetPageSelection(startingPage);

    // The listeners hold a reference instead of `this`, so a click that arrives after this
    // component is gone finds null and does nothing.
    engine::Ref<ScrollSnapRect> self(this);
    auto bind = [&](const engine::Ref<engine::GameObject>& object, void (ScrollSnapRect::*turn)()) {
        if (!object)
            return;
        auto* button = object->GetComponent<engine::Button>();
        if (!button) {
            engine::Debug::LogWarning("ScrollSnapRect: '" + object->Path() + "' has no button");
            return;
        }
        button->onClick.AddListener([self, turn](const engine::Value&) {
            if (ScrollSnapRect* snap = self.Get())
                (snap->*turn)();
        });
    };
    bind(nextButton, &ScrollSnapRect::NextScreen);
    bind(prevButton, &ScrollSnapRect::PreviousScreen);
}

// Whole numbers throughout, halves cut toward zero, so that pages sit on whole pixels. In double:
// a wide view times its pages is past an int (a view of 1e9 pixels with three pages), and the view's
// width itself may be past one.
void ScrollSnapRect::SetPagePositions()
{
    engine::Rect view = _scrollRectRect->rect();
    const double size = std::trunc(_horizontal ? view.width : view.height);
    // Converting a double beyond the int range is undefined, so the limit is clamped before the
    // cast.
    _fastSwipeThresholdMaxLimit = size >= INT_MAX ? INT_MAX : size <= INT_MIN ? INT_MIN : static_cast<int>(size);
    const double length = size * _pageCount;
    auto half = [](double whole) { return std::trunc(whole / 2); };
    Vec2 contentSize = _horizontal ? Vec2{static_cast<float>(length), 0} : Vec2{0, static_cast<float>(length)};
    _container->sizeDelta = contentSize;
    _container->SetAnchoredPosition(_horizontal ? Vec2{static_cast<float>(half(length)), 0}
                                                : Vec2{0, static_cast<float>(half(length))});
    _pagePositions.clear();
    for (int i = 0; i < _pageCount; ++i) {
        // With a view 800 wide and 3 pages, length is 2400 and the pages sit at x = 400 - 1200 + i
        // * 800, that is -800, 0 and 800. Vertical pages run downward, so the signs are reversed.
        Vec2 place = _horizontal ? Vec2{static_cast<float>(half(size) - half(length) + i * size), 0}
                                 : Vec2{0, static_cast<float>(half(length) - half(size) - i * size)};
        _container->GetChild(i)->SetAnchoredPosition(place);
        // The content moves opposite to the page it reveals: the page at -800 is in view when the
        // content is at 800.
        _pagePositions.push_back({-place.x, -place.y});
    }
}

void ScrollSnapRect::SetPage(int page)
{
    // Without pages the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (_pageCount == 0)
        return;
    page = std::clamp(page, 0, _pageCount - 1);
    _container->SetAnchoredPosition(_pagePositions[static_cast<size_t>(page)]);
    _currentPage = page;
}

void ScrollSnapRect::LerpToPage(int page)
{
    if (_pageCount == 0)
        return;
    page = std::clamp(page, 0, _pageCount - 1);
    _lerpTo = _pagePositions[static_cast<size_t>(page)];
    _lerp = true;
    // Set at once, not on arrival, so a second press during a glide counts from the new target.
    _currentPage = page;
}

// The clamp in LerpToPage handles the ends: on the last of 3 pages, 2 + 1 becomes 2 again.
void ScrollSnapRect::NextScreen() { LerpToPage(_currentPage + 1); }

void ScrollSnapRect::PreviousScreen() { LerpToPage(_currentPage - 1); }

int ScrollSnapRect::GetNearestPage() const
{
    if (_pagePositions.empty())
        return _currentPage;
    Vec2 at = ContentPosition();
    int nearest = _currentPage;
    float best = INFINITY;
    // Squared distances order the pages as true distances do, and the strict comparison keeps the
    // first of two equals.
    for (size_t i = 0; i < _pagePositions.size(); ++i)
        if (float d = (_pagePositions[i] - at).SqrMagnitude(); d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    return nearest;
}

void ScrollSnapRect::Update()
{
    if (!_lerp)
        return;
    // At rate 10 and a 0.02 s frame the step is 0.2, so 800 left becomes 640. The cap at 1 makes a
    // frame of 0.1 s or longer land on the target instead of overshooting.
    float step = std::min(decelerationRate * engine::Time::deltaTime(), 1.0f);
    Vec2 at = ContentPosition();
    at = at + (_lerpTo - at) * step;
    _container->SetAnchoredPosition(at);
    // Moving by fractions only approaches the target, so within half a unit (0.25 squared) the
    // content is put exactly on it and the glide ends.
    if ((at - _lerpTo).SqrMagnitude() < 0.25f) {
        _container->SetAnchoredPosition(_lerpTo);
        _lerp = false;
        // Clears the scroll view's leftover speed, which could otherwise carry the content off the
        // page.
        _scrollRectComponent->velocity = {};
    }
    // The icons follow where the content is, not `_currentPage`, so a glide marks the pages it
    // passes.
    if (_showPageSelection)
        SetPageSelection(GetNearestPage());
}

void ScrollSnapRect::InitPageSelection()
{
    _showPageSelection = unselectedPage != nullptr && selectedPage != nullptr;
    if (!_showPageSelection)
        return;
    // Icon i stands for page i, so the counts must match; otherwise the icons are left as they
    // are.
    if (!pageSelectionIcons || pageSelectionIcons->childCount() != _pageCount) {
        _showPageSelection = false;
        engine::Debug::LogWarning("Different count of pages and selection icons - will not show page selection");
        return;
    }
    _pageSelectionImages.clear();
    for (int i = 0; i < pageSelectionIcons->childCount(); ++i) {
        auto* image = pageSelectionIcons->GetChild(i)->gameObject().GetComponent<engine::Image>();
        if (!image)
            engine::Debug::LogWarning("Page selection icon at position " + std::to_string(i) +
                                      " is missing Image component");
        // An icon without an image still takes a slot, which keeps later indices in step with the
        // pages; marking skips the empty one.
        _pageSelectionImages.emplace_back(image);
    }
}

void ScrollSnapRect::SetPageSelection(int page)
{
    // Update calls this on every frame of a glide, so an unchanged page returns before any sprite
    // is touched.
    if (!_showPageSelection || _previousPageSelectionIndex == page)
        return;
    auto mark = [this](int i, const std::shared_ptr<engine::Asset>& picture) {
        if (i < 0 || i >= static_cast<int>(_pageSelectionImages.size()))
            return;
        if (engine::Image* image = _pageSelectionImages[static_cast<size_t>(i)].Get()) {
            image->sprite = picture;
            image->SetNativeSize();
        }
    };
    // At the first call the previous index is -1, which the range test in `mark` ignores.
    mark(_previousPageSelectionIndex, unselectedPage);
    mark(page, selectedPage);
    _previousPageSelectionIndex = page;
}

void ScrollSnapRect::OnBeginDrag(engine::PointerEventData&)
{
    // Stops the glide so that Update does not pull against the finger; clearing `_dragging` makes
    // the next OnDrag record a fresh start.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(engine::PointerEventData&)
{
    if (!_container)
        return;
    if (!_dragging) {
        _dragging = true;
        // Unscaled time keeps the swipe threshold in real seconds whatever the game's time scale.
        _timeStamp = engine::Time::unscaledTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void ScrollSnapRect::OnEndDrag(engine::PointerEventData&)
{
    if (!_container)
        return;
    Vec2 at = ContentPosition();
    // Positive means toward the next page: the content moves left in a horizontal view and up in a
    // vertical one. From x = 800 to 650 gives 150, which within 0.3 s turns one page at the
    // default thresholds.
    float moved = _horizontal ? _startPosition.x - at.x : at.y - _startPosition.y;
    float took = engine::Time::unscaledTime() - _timeStamp;
    float distance = std::fabs(moved);
    if (took < fastSwipeThresholdTime && distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (moved > 0)
            NextScreen();
        else
            PreviousScreen();
    } else {
        // Slow, very short or page-long drags settle by the released position, which may be
        // several pages away or the same page.
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

VANTREL_COMPONENT(ScrollSnapRect)

} // namespace vantrel
