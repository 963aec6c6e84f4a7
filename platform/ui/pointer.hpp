// UI pointer events: the hit test over the screen-space canvases and the events it delivers.
//
// The hit test goes through the canvases in drawing order, topmost first: root canvases by their
// sorting order (the higher on top; ties by hierarchy order, the later on top), and inside a canvas
// the later object in hierarchy order (children after their parent, later siblings after earlier
// ones) on top. An object is hit when the pointer lies inside its rectangle in screen pixels and it
// has an enabled graphic whose `raycastTarget` is set, or, having no graphic at all, an enabled
// selectable (scene data here often leaves out a button's background image). A canvas group that
// does not block rays (`blocksRaycasts` false) lets the rays through everything in it; a group that
// is not interactable leaves its selectables hit but unresponsive. World-space canvases are left out;
// screen-space camera canvases count as overlays. An overlay canvas lies on the screen with its pivot
// at the screen's pivot point, and world units are screen pixels; turns in the screen's plane are
// applied to the hit test as they are to drawing (`UiPlacement`).
//
// Events go to handler components: a component opts into an event by deriving from its handler
// interface below (`Button` is a `PointerClickHandler`). Press, release, click and drag events go
// to the object under the pointer and bubble up its parents to the first object with an enabled
// handler of that kind, and all its handlers of that kind hear it. Enter and exit go to each object
// on the way between the old and the new object under the pointer (their common parents hear none):
// exits innermost first, enters outermost first, so the object under the pointer is entered last.
//
// Each frame, in the pointer phase: a press finds the object that takes `OnPointerDown` (or, with
// none, the one that would take a click) and the one that would take a drag; moving while pressed
// past the drag threshold begins the drag (`OnBeginDrag`, then `OnDrag` on every move); a drag on a
// different object than the press ends the press (`OnPointerUp`) and rules out the click. A release
// sends `OnPointerUp`, then `OnPointerClick` when the object that would take the click at the release
// is the one that took the press, then `OnEndDrag`. Enter and exit follow the pointer's position
// every frame. Every handler call is guarded like every dispatch.
#pragma once

#include "platform/core/dispatch.hpp"
#include "platform/core/object.hpp"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Input;

struct PointerEventData {
    Vec2 position;
    // The pointer's movement since the last frame.
    Vec2 delta;
    Vec2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    // The topmost object under the pointer this frame.
    Ref<GameObject> pointerCurrentRaycast;
    // The object the pointer is over, and it with the parents it entered.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that took the press, the one the press hit, and the one that takes the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The outermost canvas above (or on) an object; none when the object is not on a canvas.
const Canvas* RootCanvas(const GameObject& object);
// Where an object's local rectangle lies on the screen: a local point p (pivot at the origin) is
// at `origin + axisX * p.x + axisY * p.y` in pixels (origin bottom-left). Turns about the view
// axis are kept, so a panel turned by a quarter lies, is drawn and is hit turned.
struct UiPlacement {
    Vec2 origin;
    Vec2 axisX{1, 0};
    Vec2 axisY{0, 1};
    Rect local;

    Vec2 Map(Vec2 local) const;
    std::optional<Vec2> Unmap(Vec2 screen) const;
    // The smallest upright rectangle around the placed one.
    Rect Bounds() const;
    bool Contains(Vec2 screen) const;
    // The turn of the local x axis on the screen, anticlockwise.
    float TurnDegrees() const;
};

// Screen-space canvases place their root's pivot at the same point of the screen and size their
// root to the screen; below the root, positions and scales add up in screen pixels. This is the
// object's rectangle under the canvas root `top`, in pixels of a screen of that size (origin
// bottom-left). Drawing and hit tests both place widgets through it.
UiPlacement UiPlacementUnder(const GameObject& object, const Transform& top, int screenWidth, int screenHeight);
// The upright bounds of that placement.
Rect ScreenRectUnder(const GameObject& object, const Transform& top, int screenWidth, int screenHeight);
// The object's placement on the running screen, or none when it is not on a screen-space canvas.
std::optional<UiPlacement> UiScreenPlacement(const GameObject& object);
// The object's rectangle on the running screen, or none when it is not on a screen-space canvas.
std::optional<Rect> UiScreenRect(const GameObject& object);
// The objects hit at a screen point, topmost first.
std::vector<GameObject*> UiRaycastAll(Vec2 screenPoint);
GameObject* UiRaycast(Vec2 screenPoint);
// The canvas group on the object or above it that lets rays through it, or none.
GameObject* RayPassingGroup(const GameObject& object);

// The object itself or its nearest parent with an enabled handler of kind H.
template <typename H>
GameObject* FindEventHandler(GameObject* object)
{
    for (GameObject* o = object; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return o;
    return nullptr;
}

// Calls every enabled handler of kind H on the object; false when it has none.
template <typename H, typename Call>
bool ExecuteEvent(GameObject* object, const char* hook, Call call)
{
    if (!object)
        return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            handlers.emplace_back(c.get());
    for (const auto& ref : handlers)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled())
            Guarded({.component = c, .hook = hook}, [&] { call(*dynamic_cast<H*>(c)); });
    return !handlers.empty();
}

// Calls the handlers of the first object from `object` up that has any; that object, or none.
template <typename H, typename Call>
GameObject* ExecuteHierarchy(GameObject* object, const char* hook, Call call)
{
    GameObject* target = FindEventHandler<H>(object);
    ExecuteEvent<H>(target, hook, call);
    return target;
}

// The UI's one pointer, driven by the mouse (which finger 0 drives).
class UiPointer {
public:
    // Pixels the pointer must move while pressed before a drag begins.
    float dragThreshold = 10;

    void Process(const Input& input);
    const PointerEventData& data() const { return data_; }

private:
    void Press(GameObject* hit);
    void Release(GameObject* hit);
    void Drag();
    void EnterAndExit(GameObject* hit);

    PointerEventData data_;
    std::optional<Vec2> last_;
};

} // namespace engine
