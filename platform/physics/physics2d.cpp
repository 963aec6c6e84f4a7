#include "platform/physics/physics2d.hpp"

#include "platform/core/dispatch.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/bullet_state.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

// What the 2D world keeps for each box: Bullet's object and shape and the placement they were built
// from. An upright box (turned by a whole number of quarter turns) also keeps its exact bounds,
// which decide its overlaps: Bullet's box test counts boxes that share an edge as touching within
// its rounding, and a grid of cells is made of boxes that share edges.
struct Collider2D::State {
    btCollisionObject object;
    std::unique_ptr<btBoxShape> shape;
    Vec2 centre;
    Vec2 half;
    float turn = 0;
    bool upright = true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool inWorld = false;
};

namespace {

Collider2D& BoxOf(const btCollisionObject* object) { return *static_cast<Collider2D*>(object->getUserPointer()); }

bool MayTouch2D(const btCollisionObject& a, const btCollisionObject& b)
{
    Collider2D& first = BoxOf(&a);
    Collider2D& second = BoxOf(&b);
    return (first.isTrigger || second.isTrigger) && &first.gameObject() != &second.gameObject();
}

struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        return MayTouch2D(*a, *b);
    }
};

constexpr float kDegrees = 57.29577951308232f;

// Boxes that reach into each other by no more than this only touch. A turned object's position
// carries the rounding of its turn (a tile turned by a quarter lies a few millionths of a pixel off
// the grid), which must not make a square that meets the next cell edge to edge count as over it.
constexpr float kTouch = 0.01f;

// Whether the two boxes' insides overlap.
bool Overlapping(const btPersistentManifold& manifold)
{
    const auto& a = BoxOf(manifold.getBody0()).state();
    const auto& b = BoxOf(manifold.getBody1()).state();
    if (a.upright && b.upright)
        return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kTouch && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kTouch;
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() < -kTouch)
            return true;
    return false;
}

// Places one box where its object puts it; true when it moved or changed size.
bool Sync(Collider2D& box)
{
    auto& state = box.state();
    // The box's centre, its x axis and its scale in one walk up the parents (the transform's own
    // accessors would walk once for each).
    Vec3 centre{box.offset.x, box.offset.y, 0};
    Vec3 axis{1, 0, 0};
    Vec3 scale{1, 1, 1};
    for (const Transform* t = &box.transform(); t; t = t->parent()) {
        centre = t->localRotation() * centre.Scaled(t->localScale()) + t->localPosition();
        axis = t->localRotation() * axis;
        scale = t->localScale().Scaled(scale);
        if (t->placedOnScreen())
            break;
    }
    float turn = std::atan2(axis.y, axis.x) * kDegrees;
    Vec2 size = box.extent();
    Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    Vec2 at{centre.x, centre.y};
    bool resized = !state.shape || half.x != state.half.x || half.y != state.half.y;
    bool moved = at.x != state.centre.x || at.y != state.centre.y || turn != state.turn;
    if (!resized && !moved)
        return false;
    if (resized) {
        // The depth is only there to make a solid: every box lies in the plane z = 0.
        state.shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, 1));
        state.shape->setMargin(std::min({half.x, half.y, 0.04f}));
        state.object.setCollisionShape(state.shape.get());
        state.half = half;
    }
    state.centre = at;
    state.turn = turn;
    float quarters = turn / 90;
    float nearest = std::round(quarters);
    state.upright = std::fabs(quarters - nearest) < 1e-4f;
    Vec2 across = static_cast<int>(std::fabs(nearest)) % 2 ? Vec2{half.y, half.x} : half;
    state.x0 = at.x - across.x, state.x1 = at.x + across.x;
    state.y0 = at.y - across.y, state.y1 = at.y + across.y;
    btTransform placed(btQuaternion(btVector3(0, 0, 1), turn / kDegrees), btVector3(at.x, at.y, 0));
    state.object.setWorldTransform(placed);
    return true;
}

} // namespace

void Collider2D::Describe(TypeBuilder<Collider2D>& t)
{
    t.Field(VANTREL_MEMBER(Collider2D, isTrigger)).Field(VANTREL_MEMBER(Collider2D, offset));
}

Collider2D::Collider2D() : state_(std::make_unique<State>()) { state_->object.setUserPointer(this); }

Collider2D::~Collider2D()
{
    if (world_)
        world_->Leave(*this);
}

void Collider2D::OnEnable()
{
    if (world_)
        return;
    if (Engine* engine = Engine::CurrentOrNull()) {
        world_ = &engine->physics2D();
        world_->Join(*this);
    }
}

void Collider2D::OnDisable()
{
    if (!world_)
        return;
    world_->Leave(*this);
    world_ = nullptr;
}

void Collider2D::OnDestroy()
{
    if (Engine* engine = Engine::CurrentOrNull())
        engine->physics2D().Destroying(*this);
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) { t.Base<Collider2D>().Field(VANTREL_MEMBER(BoxCollider2D, size)); }

struct PhysicsWorld2D::Bullet {
    btDefaultCollisionConfiguration configuration{CollisionPools()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

PhysicsWorld2D::PhysicsWorld2D() : bullet_(std::make_unique<Bullet>()) {}

PhysicsWorld2D::~PhysicsWorld2D()
{
    for (Collider2D* box : colliders_) {
        bullet_->world.removeCollisionObject(&box->state().object);
        box->state().inWorld = false;
    }
}

void PhysicsWorld2D::Join(Collider2D& box)
{
    auto& state = box.state();
    if (state.inWorld)
        return;
    Sync(box);
    bullet_->world.addCollisionObject(&state.object);
    state.inWorld = true;
    colliders_.push_back(&box);
}

void PhysicsWorld2D::Leave(Collider2D& box)
{
    auto& state = box.state();
    if (!state.inWorld)
        return;
    bullet_->world.removeCollisionObject(&state.object);
    state.inWorld = false;
    std::erase(colliders_, &box);
    auto touches = [&](const Contact& c) { return c.first == &box || c.second == &box; };
    for (const Contact& contact : current_)
        if (touches(contact))
            pendingExits_.push_back({Kind::Exit, contact.first, contact.second});
    std::erase_if(current_, touches);
}

void PhysicsWorld2D::Destroying(Collider2D& box)
{
    std::vector<Report> owed;
    std::erase_if(pendingExits_, [&](const Report& exit) {
        bool mine = exit.first.Get() == &box || exit.second.Get() == &box;
        if (mine)
            owed.push_back(exit);
        return mine;
    });
    for (const Report& exit : owed)
        Deliver(exit);
}

void PhysicsWorld2D::SyncTransforms()
{
    for (Collider2D* box : colliders_)
        if (Sync(*box))
            bullet_->world.updateSingleAabb(&box->state().object);
}

btCollisionWorld& PhysicsWorld2D::bullet() { return bullet_->world; }

void PhysicsWorld2D::Collect()
{
    bullet_->world.performDiscreteCollisionDetection();
    next_.clear();
    btDispatcher& dispatcher = *bullet_->world.getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // A pair that stopped qualifying (a trigger made solid) keeps its old manifold: skip it.
        if (!MayTouch2D(*manifold.getBody0(), *manifold.getBody1()) || !Overlapping(manifold))
            continue;
        Collider2D* first = &BoxOf(manifold.getBody0());
        Collider2D* second = &BoxOf(manifold.getBody1());
        if (second->instanceId() < first->instanceId())
            std::swap(first, second);
        next_.push_back({first, second, first->instanceId(), second->instanceId()});
    }
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
}

void PhysicsWorld2D::Step(float)
{
    if (colliders_.empty() && current_.empty() && pendingExits_.empty())
        return;
    SyncTransforms();
    Collect();

    std::vector<Report> reports = std::move(pendingExits_);
    pendingExits_.clear();
    std::vector<Report> entered;
    auto was = current_.begin(), is = next_.begin();
    while (was != current_.end() || is != next_.end()) {
        if (is == next_.end() || (was != current_.end() && *was < *is)) {
            reports.push_back({Kind::Exit, was->first, was->second});
            ++was;
        } else if (was == current_.end() || *is < *was) {
            entered.push_back({Kind::Enter, is->first, is->second});
            ++is;
        } else {
            ++was, ++is;
        }
    }
    // Exits in creation order: those owed by boxes that left, and those of pairs that parted.
    std::stable_sort(reports.begin(), reports.end(), [](const Report& x, const Report& y) {
        auto key = [](const Report& r) {
            Collider2D* a = r.first.Get();
            Collider2D* b = r.second.Get();
            return std::pair{a ? a->instanceId() : 0, b ? b->instanceId() : 0};
        };
        return key(x) < key(y);
    });
    current_.swap(next_);
    reports.insert(reports.end(), entered.begin(), entered.end());
    for (const Contact& contact : current_)
        reports.push_back({Kind::Stay, contact.first, contact.second});
    // Hooks may start or end contacts (they queue exits for the next step); the list is this step's.
    for (const Report& report : reports)
        Deliver(report);
}

void PhysicsWorld2D::Deliver(const Report& report)
{
    Collider2D* first = report.first.Get();
    Collider2D* second = report.second.Get();
    if (!first || !second)
        return;
    Deliver(report.kind, *first, *second);
    if ((first = report.first.Get()) && (second = report.second.Get()))
        Deliver(report.kind, *second, *first);
}

void PhysicsWorld2D::Deliver(Kind kind, Collider2D& self, Collider2D& other)
{
    GameObject& object = self.gameObject();
    if (!object.activeInHierarchy() || object.destroyPending())
        return;
    // A hook may add or destroy components: call the ones there now that are still alive. A step
    // makes a few hundred of these calls, so the usual handful of components is kept on the stack.
    constexpr size_t kInline = 8;
    std::array<Ref<Component>, kInline> held;
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (const auto& c : object.components()) {
        if (count < kInline)
            held[count] = Ref<Component>(c.get());
        else
            more.emplace_back(c.get());
        ++count;
    }
    Ref<Collider2D> otherRef(&other);
    for (size_t k = 0; k < count; ++k) {
        const Ref<Component>& ref = k < kInline ? held[k] : more[k - kInline];
        Component* c = ref.Get();
        if (!c || c->destroyPending() || !otherRef || !object.activeInHierarchy())
            continue;
        switch (kind) {
        case Kind::Enter:
            Guarded({.component = c, .hook = "OnTriggerEnter2D"}, [c, &other] { c->OnTriggerEnter2D(other); });
            break;
        case Kind::Stay:
            Guarded({.component = c, .hook = "OnTriggerStay2D"}, [c, &other] { c->OnTriggerStay2D(other); });
            break;
        case Kind::Exit:
            Guarded({.component = c, .hook = "OnTriggerExit2D"}, [c, &other] { c->OnTriggerExit2D(other); });
            break;
        }
    }
}

bool PhysicsWorld2D::Touching(const Collider2D& a, const Collider2D& b) const
{
    return std::any_of(current_.begin(), current_.end(), [&](const Contact& c) {
        return (c.first == &a && c.second == &b) || (c.first == &b && c.second == &a);
    });
}

VANTREL_COMPONENT(Collider2D)
VANTREL_COMPONENT(BoxCollider2D)

} // namespace engine
