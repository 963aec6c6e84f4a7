#include "platform/physics/physics2d.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/bullet_state.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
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

constexpr ContactHooks<Collider2D> kHooks{&Component::OnTriggerEnter2D, &Component::OnTriggerStay2D,
                                         &Component::OnTriggerExit2D, "OnTriggerEnter2D", "OnTriggerStay2D",
                                         "OnTriggerExit2D"};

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

PhysicsWorld2D::PhysicsWorld2D() : bullet_(std::make_unique<Bullet>()), book_(kHooks) {}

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
    book_.Left(box);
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
    book_.StartStep();
    btDispatcher& dispatcher = *bullet_->world.getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        // A pair that stopped qualifying (a trigger made solid) keeps its old manifold: skip it.
        if (!MayTouch2D(*manifold.getBody0(), *manifold.getBody1()) || !Overlapping(manifold))
            continue;
        book_.Found(BoxOf(manifold.getBody0()), BoxOf(manifold.getBody1()));
    }
}

void PhysicsWorld2D::Step(float)
{
    if (colliders_.empty() && book_.idle())
        return;
    SyncTransforms();
    Collect();
    book_.FinishStep();
}

void PhysicsWorld2D::Destroying(Collider2D& box) { book_.Destroying(box); }

bool PhysicsWorld2D::Touching(const Collider2D& a, const Collider2D& b) const { return book_.Touching(a, b); }

VANTREL_COMPONENT(Collider2D)
VANTREL_COMPONENT(BoxCollider2D)

} // namespace engine
