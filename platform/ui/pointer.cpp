/*
 * Turns the mouse state of a frame into UI events. UiRaycastAll gathers the canvases, lists their
 * objects in drawing order and walks that list backwards, testing each candidate through its
 * UiPlacement, which maps between an object's local plane and screen pixels. UiPointer::Process
 * takes the topmost hit once per frame and hands it to Press, Release and EnterAndExit, while Drag
 * works on the object chosen at the press. These steps share data_, which carries the press, drag
 * and hover state from one frame to the next, so their order decides what handlers see in it.
 */
#include "platform/ui/pointer.hpp"

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/ui.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Contains(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

const Canvas* EnabledCanvas(const GameObject& object)
{
    auto* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->enabled() ? canvas : nullptr;
}

// The topmost canvas on the object or above it.
bool ScreenSpace(const Canvas& canvas) { return canvas.renderMode != 2; }

bool IsRaycastTarget(const GameObject& object)
{
    // A graphic counts here even when it is disabled: once an object has one, only an enabled
    // graphic with raycastTarget set makes it a target, and its selectables are no longer asked.
    bool hasGraphic = false;
    for (auto* graphic : object.GetComponents<Graphic>()) {
        hasGraphic = true;
        if (graphic->isActiveAndEnabled() && graphic->raycastTarget)
            return true;
    }
    if (hasGraphic)
        return false;
    for (auto* selectable : object.GetComponents<Selectable>())
        if (selectable->isActiveAndEnabled())
            return true;
    return false;
}

bool LetsRaysThrough(const GameObject& object)
{
    auto* group = object.GetComponent<CanvasGroup>();
    return group && group->enabled() && !group->blocksRaycasts;
}

// The objects of a canvas in drawing order with whether rays reach them, skipping inactive ones.
void CollectDrawn(GameObject& object, bool raysPass, std::vector<std::pair<GameObject*, bool>>& out)
{
    if (!object.activeInHierarchy())
        return;
    // Once a group lets rays through, the flag stays set for the whole subtree; a blocking group
    // further down does not bring its objects back.
    raysPass = raysPass || LetsRaysThrough(object);
    // Unreachable objects are listed too, with false, and the caller filters them out. A parent is
    // added before its children, so reading the list backwards gives the topmost first.
    out.emplace_back(&object, !raysPass);
    for (const auto& child : object.children())
        CollectDrawn(*child, raysPass, out);
}

void CollectCanvases(GameObject& object, std::vector<GameObject*>& out)
{
    if (!object.activeInHierarchy())
        return;
    // The search stops at the first canvas on each branch, whether or not it is taken. Objects
    // under a nested canvas are therefore listed with the outer one, and follow its sorting order.
    if (auto* canvas = object.GetComponent<Canvas>()) {
        // A disabled canvas draws nothing, its children included.
        if (canvas->enabled() && ScreenSpace(*canvas))
            out.push_back(&object);
        return;
    }
    for (const auto& child : object.children())
        CollectCanvases(*child, out);
}

} // namespace

const Canvas* RootCanvas(const GameObject& object)
{
    const Canvas* root = nullptr;
    // The walk goes on to the top and each canvas found replaces the last, so the outermost wins.
    // Disabled canvases count as well.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->GetComponent<Canvas>())
            root = canvas;
    return root;
}

UiPlacement UiPlacementUnder(const GameObject& object, const Transform& top, int screenWidth, int screenHeight)
{
    UiPlacement placed;
    placed.local = object.transform().rect();
    // Each transform up to the canvas root maps its local plane into its parent's: scale, then the
    // turn (its part in the screen's plane), then the offset.
    for (const Transform* t = &object.transform(); t && t != &top; t = t->parent()) {
        // The images of the local x and y axes after scale and turn; their z parts are dropped by
        // apply below.
        Vec3 x = t->localRotation() * Vec3{t->localScale().x, 0, 0};
        Vec3 y = t->localRotation() * Vec3{0, t->localScale().y, 0};
        auto apply = [&](Vec2 v) { return Vec2{x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; };
        // The axes are directions, so they take only the scale and turn; the offset is added to
        // the origin alone.
        placed.axisX = apply(placed.axisX);
        placed.axisY = apply(placed.axisY);
        placed.origin = apply(placed.origin) + Vec2{t->localPosition().x, t->localPosition().y};
    }
    // The transform `top` adds only its pivot point, not its own position or scale. For an object
    // directly below it at (100, 50) with scale 2, no turn, a pivot of (0.5, 0.5) and an 800 by
    // 600 screen, the origin is (500, 350) and axisX is (2, 0).
    placed.origin = placed.origin + Vec2{top.pivot.x * static_cast<float>(screenWidth),
                                         top.pivot.y * static_cast<float>(screenHeight)};
    return placed;
}

Vec2 UiPlacement::Map(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }

std::optional<Vec2> UiPlacement::Unmap(Vec2 screen) const
{
    // The determinant of the two axes is zero when the placement is squashed to a line or point,
    // for instance by a zero scale. Such an object has no inverse mapping, and Contains reports
    // false for it.
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0)
        return std::nullopt;
    Vec2 d = screen - origin;
    // Solves d = axisX * x + axisY * y. With a quarter turn, axisX (0, 1) and axisY (-1, 0), the
    // determinant is 1 and d = (-3, 2) gives the local point (2, 3).
    return Vec2{(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
}

Rect UiPlacement::Bounds() const
{
    // All four corners are needed, since a turn or a negative scale can make any of them the
    // extreme one. A 100 by 20 rectangle turned by a quarter gets bounds of 20 by 100.
    Vec2 corners[4] = {Map({local.x, local.y}), Map({local.x + local.width, local.y}),
                       Map({local.x, local.y + local.height}), Map({local.x + local.width, local.y + local.height})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (Vec2 c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiPlacement::Contains(Vec2 screen) const
{
    // The point is taken back into the local plane, so a turned object is tested against its real
    // outline and not its upright bounds.
    auto p = Unmap(screen);
    return p && engine::Contains(local, *p);
}

float UiPlacement::TurnDegrees() const { return std::atan2(axisX.y, axisX.x) * 57.29577951308232f; }

Rect ScreenRectUnder(const GameObject& object, const Transform& top, int screenWidth, int screenHeight)
{
    return UiPlacementUnder(object, top, screenWidth, screenHeight).Bounds();
}

std::optional<UiPlacement> UiScreenPlacement(const GameObject& object)
{
    const Canvas* canvas = RootCanvas(object);
    if (!canvas || !ScreenSpace(*canvas))
        return std::nullopt;
    ScreenSize screen = Screen::size();
    return UiPlacementUnder(object, canvas->transform(), screen.width, screen.height);
}

std::optional<Rect> UiScreenRect(const GameObject& object)
{
    const Canvas* canvas = RootCanvas(object);
    if (!canvas || !ScreenSpace(*canvas))
        return std::nullopt;
    ScreenSize screen = Screen::size();
    return ScreenRectUnder(object, canvas->transform(), screen.width, screen.height);
}

std::vector<GameObject*> UiRaycastAll(Vec2 point)
{
    std::vector<GameObject*> hits;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine)
        return hits;
    std::vector<GameObject*> canvases;
    for (GameObject* root : engine->Roots())
        CollectCanvases(*root, canvases);
    // The sort is stable so that canvases with equal orders keep their hierarchy order. Orders 0,
    // 5, 0 for A, B, C become A, C, B, and the backward walk visits B, C, A. EnabledCanvas is not
    // null here because CollectCanvases takes only enabled canvases.
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return EnabledCanvas(*a)->sortingOrder < EnabledCanvas(*b)->sortingOrder;
    });
    std::vector<std::pair<GameObject*, bool>> drawn;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        drawn.clear();
        CollectDrawn(**canvas, false, drawn);
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            auto [object, reachable] = *it;
            if (!reachable || !IsRaycastTarget(*object))
                continue;
            if (auto placed = UiScreenPlacement(*object); placed && placed->Contains(point))
                hits.push_back(object);
        }
    }
    return hits;
}

GameObject* UiRaycast(Vec2 point)
{
    auto hits = UiRaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* RayPassingGroup(const GameObject& object)
{
    // Starts at the object itself, so the nearest such group is returned, not the outermost.
    for (const GameObject* o = &object; o; o = o->parent())
        if (LetsRaysThrough(*o))
            return const_cast<GameObject*>(o);
    return nullptr;
}

// ---- The pointer -------------------------------------------------------------------------------

void UiPointer::Process(const Input& input)
{
    if (!input.pointerPresent)
        return;
    Vec2 position = input.mouse;
    // The first processed frame has no earlier position, so its delta is zero and cannot move a
    // drag.
    data_.delta = last_ ? position - *last_ : Vec2{};
    data_.position = position;
    last_ = position;
    // Tested once, before any handler runs: a piece that starts or stops blocking rays in a
    // handler changes the hit of the next frame, not of this one.
    GameObject* hit = UiRaycast(position);
    data_.pointerCurrentRaycast = hit;
    bool down = input.mouseDown[0], up = input.mouseUp[0], held = input.mouseHeld[0];
    // Down and up in one frame with the button held at its end: the old press ended first.
    bool releaseFirst = down && up && held;
    if (releaseFirst)
        Release(hit);
    if (down)
        Press(hit);
    if (up && !releaseFirst)
        Release(hit);
    EnterAndExit(hit);
    if (held && !up)
        Drag();
}

void UiPointer::Press(GameObject* hit)
{
    // Hover is brought up to date first, so an object hears its enter before its press. The later
    // call in Process then finds nothing changed for the same hit.
    EnterAndExit(hit);
    data_.eligibleForClick = true;
    data_.dragging = false;
    data_.pressPosition = data_.position;
    GameObject* pressed = ExecuteHierarchy<PointerDownHandler>(hit, "OnPointerDown",
                                                                [this](PointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object that only handles clicks must still be recorded as pressed, or Release would find
    // no match and send no click.
    if (!pressed)
        pressed = FindEventHandler<PointerClickHandler>(hit);
    data_.pointerPress = pressed;
    data_.rawPointerPress = hit;
    // Chosen by DragHandler alone; the begin and end events go to this same object, so a component
    // handling only those does not attract a drag.
    data_.pointerDrag = FindEventHandler<DragHandler>(hit);
}

void UiPointer::Release(GameObject* hit)
{
    ExecuteEvent<PointerUpHandler>(data_.pointerPress.Get(), "OnPointerUp",
                                   [this](PointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clicked = FindEventHandler<PointerClickHandler>(hit);
    // The check for a recorded press keeps a press on nothing, released over nothing, from
    // matching as null equal to null.
    if (data_.eligibleForClick && data_.pointerPress && data_.pointerPress.Get() == clicked)
        ExecuteEvent<PointerClickHandler>(clicked, "OnPointerClick",
                                          [this](PointerClickHandler& h) { h.OnPointerClick(data_); });
    if (data_.dragging)
        ExecuteEvent<EndDragHandler>(data_.pointerDrag.Get(), "OnEndDrag",
                                     [this](EndDragHandler& h) { h.OnEndDrag(data_); });
    // Cleared after the events, so the up, click and end-drag handlers can still read the press
    // and drag objects.
    data_.eligibleForClick = false;
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

void UiPointer::Drag()
{
    GameObject* dragged = data_.pointerDrag.Get();
    if (!dragged || data_.delta.SqrMagnitude() == 0)
        return;
    if (!data_.dragging) {
        // Squared lengths avoid a root. At a threshold of 10, a move of (6, 8) from the press
        // gives 100, which is not below 100, so the drag begins.
        if ((data_.position - data_.pressPosition).SqrMagnitude() < dragThreshold * dragThreshold)
            return;
        // Sent before the flag is set, so OnBeginDrag still sees dragging as false; the first
        // OnDrag follows in the same call.
        ExecuteEvent<BeginDragHandler>(dragged, "OnBeginDrag", [this](BeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    // When the pressed object is also the dragged one, the press stays, and a release over it
    // sends a click before OnEndDrag.
    if (data_.pointerPress && data_.pointerPress.Get() != dragged) {
        ExecuteEvent<PointerUpHandler>(data_.pointerPress.Get(), "OnPointerUp",
                                       [this](PointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        data_.pointerPress = nullptr;
        data_.rawPointerPress = nullptr;
    }
    ExecuteEvent<DragHandler>(dragged, "OnDrag", [this](DragHandler& h) { h.OnDrag(data_); });
}

static bool IsAbove(const GameObject* object, const GameObject* maybeParent)
{
    // An object counts as above itself, which EnterAndExit relies on.
    for (const GameObject* o = object; o; o = o->parent())
        if (o == maybeParent)
            return true;
    return false;
}

void UiPointer::EnterAndExit(GameObject* hit)
{
    GameObject* old = data_.pointerEnter.Get();
    // With nothing under the pointer now or before, leftover hovered entries must still hear their
    // exit, as when the object last entered is gone.
    if (old == hit && (hit || data_.hovered.empty()))
        return;
    // The deepest object above (or equal to) both, which the pointer neither leaves nor enters.
    GameObject* common = nullptr;
    for (GameObject* o = old; o && hit; o = o->parent())
        if (IsAbove(hit, o)) {
            common = o;
            break;
        }
    // Moved out so that the list can be rebuilt below. Exit handlers run before pointerEnter
    // changes, so they still see the old object there.
    auto exits = std::move(data_.hovered);
    std::vector<Ref<GameObject>> kept;
    for (const auto& ref : exits) {
        GameObject* o = ref.Get();
        if (!o)
            continue;
        // The common object and its parents stay hovered. Going from A to its sibling B under P, A
        // hears an exit, B an enter, and P neither.
        if (common && IsAbove(common, o)) {
            kept.push_back(ref);
            continue;
        }
        ExecuteEvent<PointerExitHandler>(o, "OnPointerExit", [this](PointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    data_.pointerEnter = hit;
    // Kept deepest first, so that a later exit reaches the inner objects before the outer ones.
    data_.hovered.clear();
    for (GameObject* o = hit; o && o != common; o = o->parent())
        data_.hovered.emplace_back(o);
    // Copied before the kept parents are appended, so that only newly entered objects hear the
    // enter.
    auto entered = data_.hovered;
    data_.hovered.insert(data_.hovered.end(), kept.begin(), kept.end());
    // Entered outermost first, so that the object under the pointer hears the last enter: a piece
    // lying in a cell (its child) is what a drop lands on, not the cell around it.
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        if (GameObject* o = it->Get())
            ExecuteEvent<PointerEnterHandler>(o, "OnPointerEnter",
                                              [this](PointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

} // namespace engine
