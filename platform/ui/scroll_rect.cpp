/*
 * Keeps a content transform's place and a normalized position in step, in both directions. Setting
 * the position moves the content and stores the value, while a drag moves the content and
 * SyncFromContent works the value out from the two rectangles. `synced_` holds the content's place
 * at the last match, which lets LateUpdate notice moves made elsewhere. Rectangles are compared in
 * root space, so shifts are divided by the parent's accumulated scale before they are applied to
 * the content.
 */
#include "platform/ui/scroll_rect.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/registry.hpp"

#include <algorithm>

namespace engine {

namespace {

// The product of the scales from `t` up to the root: how many screen pixels one local unit of `t`
// is (UI rotations are not applied, as in the hit test).
Vec2 FlatScale(const Transform* t)
{
    // A null transform leaves the scale at 1, which covers content without a parent. Scales of 2
    // and 0.5 on the way up multiply to 1.
    Vec2 scale{1, 1};
    for (; t; t = t->parent())
        scale = {scale.x * t->localScale().x, scale.y * t->localScale().y};
    return scale;
}

// The object's rectangle in the space of its root, through positions and scales.
Rect FlatRect(const Transform& object)
{
    Rect local = object.rect();
    Vec2 corners[2] = {{local.x, local.y}, {local.x + local.width, local.y + local.height}};
    for (Vec2& p : corners)
        for (const Transform* t = &object; t; t = t->parent())
            p = {t->localPosition().x + t->localScale().x * p.x, t->localPosition().y + t->localScale().y * p.y};
    // A negative scale swaps the corners, so they are put in order again. A local span from -50 to
    // 50 under scale 2 and position 10 becomes -90 to 110.
    float x0 = std::min(corners[0].x, corners[1].x), x1 = std::max(corners[0].x, corners[1].x);
    float y0 = std::min(corners[0].y, corners[1].y), y1 = std::max(corners[0].y, corners[1].y);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 PlaceOf(const Transform& t)
{
    // Place writes the same quantity that this reads; the two must stay matched, or drags and the
    // synced_ comparison would mix coordinates.
    return t.isRect ? t.anchoredPosition() : Vec2{t.localPosition().x, t.localPosition().y};
}

void Place(Transform& t, Vec2 position)
{
    if (t.isRect)
        t.SetAnchoredPosition(position);
    else
        t.SetLocalPosition({position.x, position.y, t.localPosition().z});
}

// One axis of the position: where the view's low edge lies in the content's room to move.
float AxisPosition(float viewMin, float viewSize, float contentMin, float contentSize, float kept)
{
    // For a view from 0 to 100 and content from -50 to 250, hidden is 200 and the result 50 / 200
    // = 0.25. Low edges together give 0, high edges 1, and content pulled inside the view goes
    // outside that range. Without room the old value is kept, which also avoids dividing by zero.
    float hidden = contentSize - viewSize;
    return hidden > 0 ? (viewMin - contentMin) / hidden : kept;
}

} // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t)
{
    t.Field(VANTREL_MEMBER(ScrollRect, content))
        .Field(VANTREL_MEMBER(ScrollRect, viewport))
        .Field(VANTREL_MEMBER(ScrollRect, horizontal))
        .Field(VANTREL_MEMBER(ScrollRect, vertical))
        .Field(VANTREL_MEMBER(ScrollRect, movementType))
        .Field(VANTREL_MEMBER(ScrollRect, elasticity))
        .Field(VANTREL_MEMBER(ScrollRect, inertia))
        .Field(VANTREL_MEMBER(ScrollRect, decelerationRate))
        .Field(VANTREL_MEMBER(ScrollRect, scrollSensitivity))
        .Field(VANTREL_MEMBER(ScrollRect, velocity))
        .Field("normalizedPosition", &ScrollRect::normalizedPosition_)
        .Field(VANTREL_MEMBER(ScrollRect, onValueChanged))
        .Property(VANTREL_MEMBER(ScrollRect, dragging))
        .Op(VANTREL_MEMBER(ScrollRect, SetNormalizedPosition))
        .Op(VANTREL_MEMBER(ScrollRect, SetHorizontalNormalizedPosition))
        .Op(VANTREL_MEMBER(ScrollRect, SetVerticalNormalizedPosition))
        .Op(VANTREL_MEMBER(ScrollRect, StopMovement));
}

std::optional<ScrollRect::Layout> ScrollRect::CurrentLayout() const
{
    Transform* c = content.Get();
    // Without a viewport the component's own transform is the view.
    const Transform* view = viewport ? viewport.Get() : &transform();
    if (!c || !c->isRect || !view->isRect)
        return std::nullopt;
    return Layout{FlatRect(*view), FlatRect(*c)};
}

Vec2 ScrollRect::PositionFromContent(const Layout& layout) const
{
    const Rect& v = layout.view;
    const Rect& c = layout.content;
    return {AxisPosition(v.x, v.width, c.x, c.width, normalizedPosition_.x),
            AxisPosition(v.y, v.height, c.y, c.height, normalizedPosition_.y)};
}

void ScrollRect::SyncFromContent(bool notify)
{
    auto layout = CurrentLayout();
    if (!layout)
        return;
    // Recorded even when the position turns out unchanged, so that LateUpdate does not work out
    // the same place again every frame.
    synced_ = PlaceOf(*content);
    Vec2 position = PositionFromContent(*layout);
    if (position.x == normalizedPosition_.x && position.y == normalizedPosition_.y)
        return;
    // Stored before the event, so listeners that read the component find the new value.
    normalizedPosition_ = position;
    if (notify)
        onValueChanged.Invoke(Value{normalizedPosition_});
}

// Takes over the place the content starts with, without telling listeners.
void ScrollRect::Start() { SyncFromContent(false); }

void ScrollRect::LateUpdate()
{
    if (Transform* c = content.Get(); c && (!synced_ || !(PlaceOf(*c) == *synced_)))
        SyncFromContent(true);
}

// A drag cut off here does not resume: OnDrag ignores moves until the next OnBeginDrag.
void ScrollRect::OnDisable() { dragging_ = false; }

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    // Exact comparison: a change too small for vector equality is still a change of position.
    if (position.x == normalizedPosition_.x && position.y == normalizedPosition_.y)
        return;
    // Without a layout nothing moves, but the value is still stored and announced below.
    if (auto layout = CurrentLayout()) {
        // The content's low edge goes to where the position puts it, on each axis with room.
        const Rect& v = layout->view;
        const Rect& c = layout->content;
        Vec2 shift;
        if (float hidden = c.width - v.width; hidden > 0)
            shift.x = (v.x - position.x * hidden) - c.x;
        if (float hidden = c.height - v.height; hidden > 0)
            shift.y = (v.y - position.y * hidden) - c.y;
        // The shift is in root units, the place in the parent's. With the view from 0 to 100,
        // content 300 wide at -50 and position 0.5, the shift is (0 - 100) + 50 = -50, or -25
        // under a parent scale of 2. An axis of zero scale is not moved.
        Vec2 scale = FlatScale(content->parent());
        Vec2 place = PlaceOf(*content);
        Place(*content, {place.x + (scale.x != 0 ? shift.x / scale.x : 0), place.y + (scale.y != 0 ? shift.y / scale.y : 0)});
        // Marks this move as known, so LateUpdate does not derive the position again and announce
        // it a second time.
        synced_ = PlaceOf(*content);
    }
    normalizedPosition_ = position;
    onValueChanged.Invoke(Value{normalizedPosition_});
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition_.y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition_.x, y}); }

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    if (!content)
        return;
    dragging_ = true;
    pointerStart_ = data.position;
    contentStart_ = PlaceOf(*content);
    velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    if (!dragging_ || !content)
        return;
    Vec2 scale = FlatScale(content->parent());
    // Measured from the start of the drag, not from the last event. After a clamped overshoot, the
    // content moves back only once the pointer has returned past the point where it stopped.
    Vec2 offset = data.position - pointerStart_;
    offset = {horizontal && scale.x != 0 ? offset.x / scale.x : 0, vertical && scale.y != 0 ? offset.y / scale.y : 0};
    Vec2 before = PlaceOf(*content);
    Vec2 target = contentStart_ + offset;
    if (movementType == ScrollMovementType::Clamped)
        if (auto layout = CurrentLayout()) {
            // The content's edges may not come inside the viewport's on an axis with room; on one
            // without, the content stays where it is.
            Vec2 move = target - before;
            Rect c = layout->content, v = layout->view;
            auto clampAxis = [](float m, float cMin, float cSize, float vMin, float vSize, float s) {
                // `a` is the move that joins the high edges, `b` the one that joins the low edges;
                // a negative scale swaps their order, hence the min and max. With the view from 0
                // to 100, content from -50 to 250 and scale 1, moves are limited to -150 through
                // 50, so 80 becomes 50.
                float a = (vMin + vSize - (cMin + cSize)) / s, b = (vMin - cMin) / s;
                return cSize > vSize ? std::clamp(m, std::min(a, b), std::max(a, b)) : 0.0f;
            };
            if (scale.x != 0)
                move.x = clampAxis(move.x, c.x, c.width, v.x, v.width, scale.x);
            if (scale.y != 0)
                move.y = clampAxis(move.y, c.y, c.height, v.y, v.height, scale.y);
            target = before + move;
        }
    Place(*content, target);
    // Velocity is the move actually made, after clamping, per second: 5 units in 0.02 s give 250.
    // Without an engine or a frame time it is zero.
    float dt = Engine::CurrentOrNull() ? static_cast<float>(Engine::Current().frameTime()) : 0;
    velocity = dt > 0 ? (target - before) * (1 / dt) : Vec2{};
    // Runs last, so listeners see the new place and velocity along with the position.
    SyncFromContent(true);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

VANTREL_COMPONENT(ScrollRect)

} // namespace engine
