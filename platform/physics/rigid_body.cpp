#include "platform/physics/rigid_body.hpp"

#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/physics.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <vector>

namespace engine {

namespace {

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

btTransform Pose(Vec3 position, Quat rotation)
{
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

// The bodies of each world in creation order. An entry goes when its last body leaves, which every
// body does before its world goes (the engine drops its objects first).
std::map<const PhysicsWorld*, std::vector<Rigidbody*>>& BodyLists()
{
    static std::map<const PhysicsWorld*, std::vector<Rigidbody*>> lists;
    return lists;
}

// The bodies' part of a world's fixed step: one pass a world while the world has bodies, added to
// the bodies phase when its first body takes part and removed when its last one leaves.
struct BodiesPass : PhysicsPass {
    explicit BodiesPass(PhysicsWorld& w) : world(w) {}
    void Step(float seconds) override { StepRigidBodies(world, seconds); }
    PhysicsWorld& world;
};

std::map<const PhysicsWorld*, std::unique_ptr<BodiesPass>>& Passes()
{
    static std::map<const PhysicsWorld*, std::unique_ptr<BodiesPass>> passes;
    return passes;
}

// The colliders the bodies of a step carry, sorted, gathered again for each step.
std::vector<const Collider*>& Followers()
{
    static std::vector<const Collider*> followers;
    return followers;
}

// The body that moves a collider: the nearest enabled body on its object or above it.
Rigidbody* OwnerOf(const Collider& collider)
{
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

// Which pairs of Bullet objects may touch. A body meets the colliders that no body moves (floors,
// walls) and other bodies; the colliders that follow a body, its own or another's, meet nothing:
// the body's shape stands for them in the step, and they keep their places only for ray casts
// (synced at the next query, not at each step). Other pairs keep Bullet's group and mask rule.
// FIXME: trigger contacts of a trigger carried by a body need it synced and paired at each step.
struct BodyPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        auto* objectA = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(b->m_clientObject);
        const bool bodyA = btRigidBody::upcast(objectA) != nullptr, bodyB = btRigidBody::upcast(objectB) != nullptr;
        if (bodyA && bodyB)
            return true;
        if (bodyA || bodyB) {
            auto* collider = static_cast<Collider*>((bodyA ? objectB : objectA)->getUserPointer());
            return collider && !OwnerOf(*collider);
        }
        auto* colliderA = static_cast<const Collider*>(objectA->getUserPointer());
        auto* colliderB = static_cast<const Collider*>(objectB->getUserPointer());
        const Rigidbody* ownerA = colliderA ? OwnerOf(*colliderA) : nullptr;
        const Rigidbody* ownerB = colliderB ? OwnerOf(*colliderB) : nullptr;
        if (ownerA || ownerB)
            return false;
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
};

BodyPairs bodyPairs;

} // namespace

struct Rigidbody::BulletBody {
    btCompoundShape shape{false};
    // Every collider the body moves, triggers too, as gathered with the shape.
    std::vector<Ref<Collider>> followers;
    // The shape of a body without colliders: it moves and turns, and touches nothing.
    btEmptyShape none;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    btRigidBody body{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &shape)};
    bool inWorld = false;
    // The pose last written to (or read from) the transform: a different one means the transform was
    // moved by something else.
    Vec3 position;
    Quat rotation;
    Vec3 force, torque;

    void ClearShape()
    {
        while (shape.getNumChildShapes() > 0)
            shape.removeChildShapeByIndex(shape.getNumChildShapes() - 1);
        parts.clear();
        followers.clear();
        body.setCollisionShape(&shape);
    }

    // Gathers the shape from the colliders the body moves, in the body's own space.
    void BuildShape(Rigidbody& owner)
    {
        const Transform& self = owner.transform();
        const Vec3 origin = self.position();
        const Quat turn = self.rotation().Inverse();
        for (Collider* collider : owner.gameObject().GetComponentsInChildren<Collider>()) {
            if (!collider->isActiveAndEnabled() || OwnerOf(*collider) != &owner)
                continue;
            followers.emplace_back(collider);
            if (collider->isTrigger)
                continue;
            const Transform& at = collider->transform();
            Vec3 scale = at.lossyScale();
            scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
            auto part = collider->MakeShape(scale);
            shape.addChildShape(Pose(turn * (at.TransformPoint(collider->center) - origin), turn * at.rotation()),
                                part.get());
            parts.push_back(std::move(part));
        }
    }
};

Rigidbody::Rigidbody() : body_(std::make_unique<BulletBody>()) { body_->body.setUserPointer(this); }

Rigidbody::~Rigidbody()
{
    // An engine that goes drops its objects without their hooks.
    OnDisable();
}

void Rigidbody::OnEnable()
{
    if (world_)
        return;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine)
        return;
    world_ = &engine->physics();
    auto& list = BodyLists()[world_];
    if (list.empty()) {
        auto& pass = Passes()[world_];
        pass = std::make_unique<BodiesPass>(*world_);
        world_->AddPass(PhysicsPhase::Bodies, *pass);
    }
    // Creation order, whenever a body is enabled again.
    auto at = std::upper_bound(list.begin(), list.end(), this,
                               [](const Rigidbody* a, const Rigidbody* b) { return a->instanceId() < b->instanceId(); });
    list.insert(at, this);
}

void Rigidbody::OnDisable()
{
    if (!world_)
        return;
    if (body_->inWorld) {
        world_->bullet().removeRigidBody(&body_->body);
        body_->inWorld = false;
        // The shape is gathered again when the body next takes part.
        body_->ClearShape();
    }
    auto lists = BodyLists().find(world_);
    auto& list = lists->second;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) {
        BodyLists().erase(lists);
        if (auto pass = Passes().find(world_); pass != Passes().end()) {
            world_->RemovePass(*pass->second);
            Passes().erase(pass);
        }
    }
    world_ = nullptr;
}

btRigidBody& Rigidbody::bullet() { return body_->body; }

Vec3 Rigidbody::velocity() const { return FromBullet(body_->body.getLinearVelocity()); }
Vec3 Rigidbody::angularVelocity() const { return FromBullet(body_->body.getAngularVelocity()); }

void Rigidbody::SetVelocity(Vec3 v)
{
    body_->body.setLinearVelocity(ToBullet(v));
    WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 w)
{
    body_->body.setAngularVelocity(ToBullet(w));
    WakeUp();
}

namespace {

// A push of any mode as the force that gives it over one step.
Vec3 AsForce(Vec3 push, ForceMode mode, float mass, float step)
{
    switch (mode) {
    case ForceMode::Force:
        return push;
    case ForceMode::Acceleration:
        return push * mass;
    case ForceMode::Impulse:
        return push / step;
    case ForceMode::VelocityChange:
        return push * (mass / step);
    }
    return push;
}

} // namespace

void Rigidbody::AddForce(Vec3 force, ForceMode mode)
{
    if (isKinematic)
        return;
    body_->force = body_->force + AsForce(force, mode, mass, Time::fixedDeltaTime());
    WakeUp();
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode)
{
    if (isKinematic)
        return;
    // The modes that ignore the mass ignore the inertia too: the turn they ask for becomes the
    // torque that gives it.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        const btMatrix3x3 inertia = body_->body.getInvInertiaTensorWorld().inverse();
        torque = FromBullet(inertia * ToBullet(torque));
        mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    }
    body_->torque = body_->torque + AsForce(torque, mode, mass, Time::fixedDeltaTime());
    WakeUp();
}

bool Rigidbody::pushPending() const
{
    return !Same(body_->force, Vec3::Zero()) || !Same(body_->torque, Vec3::Zero());
}

bool Rigidbody::IsSleeping() const { return body_->body.getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep()
{
    body_->body.setLinearVelocity({0, 0, 0});
    body_->body.setAngularVelocity({0, 0, 0});
    body_->body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (!isKinematic)
        body_->body.activate(true);
}

namespace {

// Readies one body for the step: in the world with its shape and mass, placed where its transform
// is when something else moved it, with the pushes of the last frames.
void BeforeStep(Rigidbody& rigidbody, btDiscreteDynamicsWorld& world)
{
    auto& b = rigidbody.bulletBody();
    btRigidBody& body = b.body;
    const Transform& transform = rigidbody.transform();
    const Vec3 position = transform.position();
    const Quat rotation = transform.rotation();
    if (!b.inWorld) {
        b.BuildShape(rigidbody);
        body.setCollisionFlags(rigidbody.isKinematic ? body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT
                                                     : body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float mass = rigidbody.isKinematic ? 0 : std::max(rigidbody.mass, 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (b.shape.getNumChildShapes() == 0) {
            body.setCollisionShape(&b.none);
            inertia = btVector3(mass, mass, mass);
        } else if (mass > 0) {
            b.shape.calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.setFriction(0.6f);
        body.setDamping(std::clamp(rigidbody.drag, 0.0f, 1.0f), std::clamp(rigidbody.angularDrag, 0.0f, 1.0f));
        body.setSleepingThresholds(0.1f, 0.1f);
        if (rigidbody.isKinematic)
            body.setActivationState(DISABLE_DEACTIVATION);
        body.setWorldTransform(Pose(position, rotation));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (world.getPairCache()->getOverlapFilterCallback() != &bodyPairs)
            world.getPairCache()->setOverlapFilterCallback(&bodyPairs);
        // Group 0: no ray's layer mask meets a body, only the colliders that follow it.
        world.addRigidBody(&body, 0, -1);
        b.inWorld = true;
        b.position = position;
        b.rotation = rotation;
    } else if (rigidbody.isKinematic || !Same(position, b.position) || !Same(rotation, b.rotation)) {
        body.setWorldTransform(Pose(position, rotation));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        world.updateSingleAabb(&body);
        b.position = position;
        b.rotation = rotation;
        rigidbody.WakeUp();
    }
    body.setGravity(rigidbody.useGravity && !rigidbody.isKinematic ? ToBullet(RigidBodies::gravity) : btVector3(0, 0, 0));
    if (!rigidbody.isKinematic) {
        body.applyCentralForce(ToBullet(b.force));
        body.applyTorque(ToBullet(b.torque));
    }
    b.force = {};
    b.torque = {};
}

void AfterStep(Rigidbody& rigidbody)
{
    auto& b = rigidbody.bulletBody();
    if (rigidbody.isKinematic || !b.body.isActive())
        return;
    const btTransform& pose = b.body.getWorldTransform();
    const btQuaternion q = pose.getRotation();
    Transform& transform = rigidbody.transform();
    transform.SetPosition(FromBullet(pose.getOrigin()));
    transform.SetRotation(Quat{q.x(), q.y(), q.z(), q.w()});
    // What the transform reads back, so that its own rounding is not taken for a move.
    b.position = transform.position();
    b.rotation = transform.rotation();
}

} // namespace

bool CarriedByBody(const Collider& collider) { return OwnerOf(collider) != nullptr; }

void StepRigidBodies(PhysicsWorld& world, float step)
{
    auto lists = BodyLists().find(&world);
    if (lists == BodyLists().end())
        return;
    // A copy: a body's hooks cannot run during the step, but a destroyed one must not be touched.
    const std::vector<Rigidbody*> bodies = lists->second;
    btDiscreteDynamicsWorld& bullet = world.bullet();
    for (Rigidbody* body : bodies)
        BeforeStep(*body, bullet);
    // The floors and walls where their objects are; the colliders that follow a body are left for
    // the next query, as the body's own shape stands for them in the step.
    auto& followers = Followers();
    followers.clear();
    for (Rigidbody* body : bodies)
        for (const auto& follower : body->bulletBody().followers)
            if (const Collider* collider = follower.Get())
                followers.push_back(collider);
    std::sort(followers.begin(), followers.end());
    world.SyncTransformsExcept(followers);
    // One step of exactly `step`; Bullet clears every force after it.
    bullet.stepSimulation(step, 0);
    for (Rigidbody* body : bodies)
        AfterStep(*body);
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t)
{
    t.Field(VANTREL_MEMBER(Rigidbody, mass))
        .Field(VANTREL_MEMBER(Rigidbody, drag))
        .Field(VANTREL_MEMBER(Rigidbody, angularDrag))
        .Field(VANTREL_MEMBER(Rigidbody, useGravity))
        .Field(VANTREL_MEMBER(Rigidbody, isKinematic))
        .Property(VANTREL_MEMBER(Rigidbody, velocity))
        .Property(VANTREL_MEMBER(Rigidbody, angularVelocity))
        .Property(VANTREL_MEMBER(Rigidbody, IsSleeping))
        .Op(VANTREL_MEMBER(Rigidbody, WakeUp))
        .Op(VANTREL_MEMBER(Rigidbody, Sleep));
}

VANTREL_COMPONENT(Rigidbody)

} // namespace engine
