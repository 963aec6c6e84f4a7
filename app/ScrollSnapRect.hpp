// The paged how-to scroll view: the children of the scroll view's content are pages one view wide
// (or high), laid side by side; a drag ends on a page, a short quick swipe turns one page, and the
// optional page icons and previous/next buttons follow the page.
//
// It sits beside a `ScrollRect` on an object with rectangle data and hears the scroll view's drag
// events with it. After a drag, or a previous/next press, the content glides toward its page by a
// fraction of the remaining way each frame (`decelerationRate` times the frame time, at most all of
// it); `_currentPage` names the target page from the moment the glide starts.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/registry.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui.hpp"

#include <memory>
#include <vector>

namespace vantrel {

class ScrollSnapRect : public engine::Component,
                       public engine::BeginDragHandler,
                       public engine::DragHandler,
                       public engine::EndDragHandler {
public:
    static void Describe(engine::TypeBuilder<ScrollSnapRect>& t);

    int startingPage = 0;
    // A swipe quicker than this (seconds) and longer than `fastSwipeThresholdDistance` but shorter
    // than one page turns one page; any other drag ends on the nearest page.
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    std::shared_ptr<engine::Asset> unselectedPage;
    std::shared_ptr<engine::Asset> selectedPage;
    engine::Ref<engine::Transform> pageSelectionIcons;

    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::Transform> _scrollRectRect;
    engine::Ref<engine::Transform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo;
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    engine::Vec2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::Image>> _pageSelectionImages;

    void Start() override;
    void Update() override;

    void NextScreen();
    void PreviousScreen();
    // Jumps to page `page` (clamped), as at the start.
    void SetPage(int page);
    // Glides to page `page` (clamped).
    void LerpToPage(int page);
    // The page whose place is nearest the content's (the lower one on a tie).
    int GetNearestPage() const;

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    void SetPagePositions();
    void InitPageSelection();
    void SetPageSelection(int page);
    engine::Vec2 ContentPosition() const { return _container->anchoredPosition(); }
};

} // namespace vantrel
