/*
 * Implements the scene tree: world poses, moves between owners, and the active state that decides
 * which components run. World poses are not cached: getters recurse through `PoseParent`, and
 * setters convert back to a local value. `activeInHierarchy_` and `activeAndEnabled_` are cached,
 * so a change of parent, active flag or enabled flag has to pass through `RefreshActive` or
 * `RefreshActiveAndEnabled`. Flags settle first, then the life cycle is told, and only for objects
 * in a world. Coroutines and delayed calls go to the world's scheduler.
 */
#include "platform/core/object.hpp"

#include "platform/core/lifecycle.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/world.hpp"

#include <algorithm>
#include <atomic>
#include <functional>

namespace engine {

NullReferenceError::NullReferenceError(std::string_view what) : std::runtime_error(std::string(what)) {}

void ThrowNullReference(std::string_view typeName)
{
    throw NullReferenceError("NullReferenceException: a " + std::string(typeName) +
                             " reference is unset or its object has been destroyed");
}

static std::atomic<uint64_t> nextObjectId{1};

Object::Object() : alive_(std::make_shared<bool>(true)), id_(nextObjectId++) {}

// Handles share ownership of the flag, so they can still read it after the object is gone. As the
// base destructor runs last, a handle still resolves while the derived destructor runs.
Object::~Object() { *alive_ = false; }

// ---- Transform ---------------------------------------------------------------------------------

std::string Transform::DebugName() const { return gameObject_->name; }

Transform* Transform::parent() const
{
    GameObject* p = gameObject_->parent_;
    return p ? &p->transform_ : nullptr;
}

Vec3 Transform::position() const
{
    const Transform* p = PoseParent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

// On an axis where a parent's scale is 0, the local coordinate becomes 0, as
// `InverseTransformPoint` cannot recover it.
void Transform::SetPosition(Vec3 world)
{
    const Transform* p = PoseParent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const
{
    const Transform* p = PoseParent();
    return p ? p->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quat world)
{
    const Transform* p = PoseParent();
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

// A product per axis that leaves rotations out: a local scale of (3, 1, 1) under a parent of (2,
// 1, 1) gives (6, 1, 1).
Vec3 Transform::lossyScale() const
{
    const Transform* p = PoseParent();
    return p ? p->lossyScale().Scaled(localScale()) : localScale();
}

// Scale, rotation, offset, then the same in each pose parent. With scale 2, no rotation, position
// (1, 0, 0) and no parent, (3, 0, 0) becomes (7, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const
{
    Vec3 inParent = localRotation() * local.Scaled(localScale()) + localPosition();
    const Transform* p = PoseParent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes `TransformPoint` in reverse order, outermost parent first: with the same numbers, (7, 0,
// 0) less the position is (6, 0, 0), and divided by the scale (3, 0, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const
{
    const Transform* p = PoseParent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = localRotation().Inverse() * (inParent - localPosition());
    auto safe = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
    return {safe(v.x, localScale().x), safe(v.y, localScale().y), safe(v.z, localScale().z)};
}

// The same turn moves the position about `point` and turns the object itself, so it keeps the same
// side towards the point. A zero axis gives the identity and leaves the pose as it was.
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees)
{
    Quat turn = Quat::AngleAxis(degrees, axis);
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::Translate(Vec3 offset, Space space)
{
    // `TransformDirection` applies the rotation only, so an object's scale does not stretch the
    // distance moved.
    if (space == Space::Self)
        SetPosition(position() + TransformDirection(offset));
    else
        SetPosition(position() + offset);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp)
{
    Vec3 f = worldPoint - position();
    // A target at the object's own position gives no direction; the rotation stays, and the
    // division by the length below is avoided.
    if (f.SqrMagnitude() == 0)
        return;
    f = f / f.Magnitude();
    Vec3 r = Cross(worldUp, f);
    // The cross product vanishes when the view runs along `worldUp`, as in looking straight up
    // with the default; the world's z axis then stands in for it.
    if (r.SqrMagnitude() < 1e-12f)
        r = Cross(Vec3{0, 0, 1}, f);
    r = r / r.Magnitude();
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    // The trace equals 4w² - 1, so in the first branch s is 4w. When it is not positive, w may be
    // near 0 and a poor divisor, so the other branches divide by the largest of x, y and z
    // instead. A half turn about y has diagonal (-1, 1, -1) and trace -1: the `m11` branch gets s
    // = 4 and y = 1.
    float trace = m00 + m11 + m22;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    SetRotation(q);
}

// Moves the object, with its subtree, from its present owner to the new one. The `unique_ptr` is
// taken out of the old list before it enters the new one, so exactly one owner holds it.
void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject& self = *gameObject_;
    GameObject* target = newParent ? newParent->gameObject_ : nullptr;
    if (target == self.parent_)
        return;
    for (GameObject* p = target; p; p = p->parent_)
        if (p == &self)
            return; // never under one's own subtree

    // Read before the links change, since these getters walk the present parents.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    World* world = World::CurrentOrNull();
    std::unique_ptr<GameObject> owned;
    if (self.parent_) {
        auto& list = self.parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
        owned = std::move(*it);
        list.erase(it);
    } else if (self.inWorld_ && world) {
        owned = world->lifecycle().DetachRoot(self);
    }
    if (!owned)
        return; // a loose object that nobody owns cannot move
    // From here on the getters and setters work through the new parent, which the restoring of the
    // world pose below relies on.
    self.parent_ = target;
    // The world pose now hangs on other parents, whether or not the local values move.
    Changed();
    if (target)
        target->children_.push_back(std::move(owned));
    else if (world)
        world->lifecycle().AttachRoot(std::move(owned));

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The local scale is the world scale divided by the new parent's: 2 under a parent of 4
        // becomes 0.5. A parent scale of 0 gives 0 instead of a division by zero.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        auto safe = [](float a, float s) { return s == 0 ? 0.0f : a / s; };
        SetLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    // Comes last because it can run hooks, which then see the final parent and pose. A root counts
    // as having an active parent.
    self.RefreshActive(target ? target->activeInHierarchy_ : true);
}

Transform* Transform::root() const
{
    const GameObject* o = gameObject_;
    while (o->parent_)
        o = o->parent_;
    return const_cast<Transform*>(&o->transform_);
}

int Transform::childCount() const { return static_cast<int>(gameObject_->children_.size()); }

Transform* Transform::GetChild(int index) const
{
    auto& children = gameObject_->children_;
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw std::out_of_range("Transform child out of bounds");
    return &children[index]->transform_;
}

// A root's index is its place among the world's roots; a parentless object that is not among them,
// or one without a world, reports 0.
int Transform::GetSiblingIndex() const
{
    if (!gameObject_->parent_) {
        if (World* world = World::CurrentOrNull()) {
            auto roots = world->Roots();
            for (size_t i = 0; i < roots.size(); ++i)
                if (roots[i] == gameObject_)
                    return static_cast<int>(i);
        }
        return 0;
    }
    auto& list = gameObject_->parent_->children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject_)
            return static_cast<int>(i);
    return 0;
}

// Reorders within the parent's list; a root is left where it is.
void Transform::SetSiblingIndex(int index)
{
    if (!gameObject_->parent_)
        return;
    auto& list = gameObject_->parent_->children_;
    int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never negative. The index is the
    // final place, after removal: in A, B, C, moving A to 2 leaves B, C and inserts at the end,
    // giving B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

// Any index past the end is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Descends one name at a time, taking the first child that matches and never going back: if two
// children are named "a", only the first is searched for "a/b".
Transform* Transform::Find(std::string_view path) const
{
    const GameObject* at = gameObject_;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name == part) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(&at->transform_);
}

bool Transform::OnScreen() const
{
    for (const Transform* t = this; t; t = t->parent())
        if (t->placedOnScreen_)
            return true;
    return false;
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const GameObject* o = gameObject_; o; o = o->parent_)
        if (o == other.gameObject_)
            return true;
    return false;
}

// The point of the parent's rectangle from which the anchored position is measured: the anchors
// blended by the pivot. In a parent rectangle at (-100, -50) sized 200 by 100, both anchors at (1,
// 1) give (100, 50). Without a rectangle parent it is the origin, so anchored and local positions
// agree.
Vec2 Transform::AnchorReference() const
{
    const Transform* p = parent();
    if (!p || !p->isRect)
        return {0, 0};
    Rect r = p->rect();
    Vec2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return {r.x + r.width * a.x, r.y + r.height * a.y};
}

Vec2 Transform::anchoredPosition() const
{
    Vec2 ref = AnchorReference();
    return {localPosition().x - ref.x, localPosition().y - ref.y};
}

void Transform::SetAnchoredPosition(Vec2 position)
{
    Vec2 ref = AnchorReference();
    SetLocalPosition({ref.x + position.x, ref.y + position.y, localPosition().z});
}

// `sizeDelta` adds to the part of the parent that the anchors span: in a parent 200 wide, anchors
// from 0 to 1 and a delta of -20 give a width of 180, and x is -90 with the pivot at 0.5. Equal
// anchors span nothing, so the size is the delta itself.
Rect Transform::rect() const
{
    Vec2 size = sizeDelta;
    const Transform* p = parent();
    if (p && p->isRect) {
        Rect pr = p->rect();
        size.x += pr.width * (anchorMax.x - anchorMin.x);
        size.y += pr.height * (anchorMax.y - anchorMin.y);
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// ---- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}

GameObject::~GameObject()
{
    // Children first, then components, so that references up the tree stay valid while they go.
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Under an inactive parent the effective state stays inactive, so only the object's own flag
    // changes and no hook runs.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::CollectPreOrder(std::vector<GameObject*>& out)
{
    out.push_back(this);
    for (auto& child : children_)
        child->CollectPreOrder(out);
}

void GameObject::RefreshActive(bool parentActive)
{
    // Flags first for the whole subtree, then the hooks, so that a hook sees a settled hierarchy.
    std::vector<std::pair<GameObject*, bool>> changed;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool above) {
        bool now = above && o.activeSelf_;
        if (now != o.activeInHierarchy_) {
            o.activeInHierarchy_ = now;
            // The components' cached flags depend on the line above, so they follow at once.
            for (auto& c : o.components_)
                c->RefreshActiveAndEnabled();
            changed.emplace_back(&o, now);
        }
        for (auto& child : o.children_)
            walk(*child, now);
    };
    walk(*this, parentActive);
    World* world = World::CurrentOrNull();
    if (!world || !inWorld_)
        return;
    // A hook may destroy objects further down the list; checked handles turn those entries into
    // none, where the raw pointers would dangle.
    std::vector<Ref<GameObject>> refs;
    for (auto& [o, now] : changed)
        refs.emplace_back(o);
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject* o = refs[i].Get();
        // A hook may also have switched a later object. That nested change reported itself, so the
        // outdated entry is skipped: if activating a parent deactivates its child, the child's
        // activation is not announced afterwards.
        if (!o || o->activeInHierarchy_ != changed[i].second)
            continue;
        if (changed[i].second)
            world->lifecycle().OnActivated(*o);
        else
            world->lifecycle().OnDeactivated(*o);
    }
}

// Takes ownership and returns a plain pointer that stays valid when the component list grows, as
// only the owning pointers move.
Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->gameObject_ = this;
    if (!raw->type_)
        raw->type_ = Registry::Instance().Find(std::type_index(typeid(*raw)));
    raw->RefreshActiveAndEnabled();
    components_.push_back(std::move(component));
    // The component is already linked and listed here, so the life cycle finds it on its object.
    // It is registered before any activation; on an object outside the world neither happens yet.
    if (inWorld_) {
        if (World* world = World::CurrentOrNull()) {
            world->lifecycle().Register(*raw);
            if (activeInHierarchy_)
                world->lifecycle().OnActivated(*this);
        }
    }
    return raw;
}

// Matches by registered type, derived types included, so a component without type information is
// never found here, unlike with the template, which uses `dynamic_cast`. The first match in order
// of adding wins.
Component* GameObject::GetComponent(const TypeInfo& type) const
{
    for (const auto& c : components_)
        if (!c->destroyPending_ && c->type_ && c->type_->IsA(type))
            return c.get();
    return nullptr;
}

// Sets the links only: no active flags, change numbers or hooks.
void GameObject::AppendChildDetached(std::unique_ptr<GameObject> child)
{
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::string GameObject::Path() const
{
    std::string path = name;
    for (const GameObject* p = parent_; p; p = p->parent_)
        path = p->name + "/" + path;
    return path;
}

GameObject* GameObject::Find(std::string_view objectName)
{
    World* world = World::CurrentOrNull();
    return world ? world->Find(objectName) : nullptr;
}

GameObject* GameObject::Create(std::string objectName, Transform* parent)
{
    return World::Current().CreateGameObject(std::move(objectName), parent);
}

// ---- Component ---------------------------------------------------------------------------------

Component::Component() = default;
Component::~Component() = default;

void Component::ThrowNotOnAnObject()
{
    throw NullReferenceError("NullReferenceException: the component is not on an object");
}

const std::string& Component::TypeName() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

std::string Component::DebugName() const
{
    return TypeName() + " on '" + (gameObject_ ? gameObject_->Path() : std::string("?")) + "'";
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    RefreshActiveAndEnabled();
    // Told even when the object is inactive, as long as it is in the world; the cached flag is
    // already up to date.
    if (gameObject_ && gameObject_->inWorld_)
        if (World* world = World::CurrentOrNull())
            world->lifecycle().EnabledChanged(*this);
}

void Component::RefreshActiveAndEnabled()
{
    activeAndEnabled_ = enabled_ && gameObject_ && gameObject_->activeInHierarchy_ && !destroyPending_;
}

RoutineHandle Component::StartCoroutine(Routine routine)
{
    return World::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle)
{
    if (handle)
        World::Current().scheduler().Stop(handle.id());
}

void Component::StopAllCoroutines() { World::Current().scheduler().StopAllOf(*this); }

void Component::Invoke(const std::string& operation, float delay)
{
    // The rate of -1 marks a call that does not repeat.
    World::Current().scheduler().Invoke(*this, operation, delay, -1);
}

void Component::InvokeRepeating(const std::string& operation, float delay, float rate)
{
    World::Current().scheduler().Invoke(*this, operation, delay, rate);
}

// A null name stands for every operation of this component; the overload below passes the address
// of one name.
void Component::CancelInvoke() { World::Current().scheduler().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& operation) { World::Current().scheduler().CancelInvoke(*this, &operation); }
bool Component::IsInvoking(const std::string& operation) const
{
    return World::Current().scheduler().IsInvoking(*this, operation);
}

} // namespace engine
