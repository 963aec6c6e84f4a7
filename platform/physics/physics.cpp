#include "platform/physics/physics.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/triggers.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

Transform& RaycastHit::transform() const { return collider->transform(); }
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }

namespace {

// The broad phase pairs every two colliders whose bounds meet (a collider's filter group is its
// layer, for the ray casts); the narrow phase works only on the pairs that can report.
struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        return MayTouch(*a, *b) && btCollisionDispatcher::needsCollision(a, b);
    }
};

} // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{CollisionPools()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<Bullet>()), triggers_(std::make_unique<TriggerContacts>(*this))
{
    AddPass(PhysicsPhase::Contacts, *triggers_);
}

PhysicsWorld::~PhysicsWorld()
{
    for (Collider* collider : colliders_) {
        auto& state = collider->bulletState();
        bullet_->world.removeCollisionObject(&state.object);
        state.inWorld = false;
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bullet_->world; }

void PhysicsWorld::AddPass(PhysicsPhase phase, PhysicsPass& pass) { passes_.push_back({phase, &pass}); }

void PhysicsWorld::RemovePass(PhysicsPass& pass)
{
    std::erase_if(passes_, [&](const Pass& p) { return p.pass == &pass; });
}

void PhysicsWorld::Step(float seconds)
{
    // A pass may add or remove passes (a body made by a hook): each phase walks a copy.
    for (PhysicsPhase phase : {PhysicsPhase::Bodies, PhysicsPhase::Contacts}) {
        std::vector<Pass> passes = passes_;
        for (const Pass& p : passes) {
            bool still = std::any_of(passes_.begin(), passes_.end(), [&](const Pass& q) { return q.pass == p.pass; });
            if (p.phase == phase && still)
                p.pass->Step(seconds);
        }
    }
}

namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Quat Normalized(Quat q)
{
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0)
        return Quat::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// The world pose of a point of the object's local space, in one walk up the parents (the
// transform's own accessors would walk once for each of position, rotation and scale).
Pose WorldPose(const Transform& transform, Vec3 localPoint)
{
    Pose pose{localPoint, Quat::Identity(), Vec3::One()};
    // A transform placed on the screen stands in screen pixels whatever it lies under, so the walk
    // ends there, as the transform's own world pose does.
    for (const Transform* t = &transform; t; t = t->placedOnScreen() ? nullptr : t->parent()) {
        pose.position = t->localRotation() * pose.position.Scaled(t->localScale()) + t->localPosition();
        pose.rotation = t->localRotation() * pose.rotation;
        pose.scale = t->localScale().Scaled(pose.scale);
    }
    pose.rotation = Normalized(pose.rotation);
    pose.scale = {std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    return pose;
}

bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

// Whether anything the collider's Bullet object is built from took a change number after `since`:
// its own fields, its object's layer, or the transforms its world pose hangs on.
bool ChangedSince(const Collider& collider, uint64_t since)
{
    if (collider.changedAt() > since || collider.gameObject().layer.changedAt() > since)
        return true;
    for (const Transform* t = &collider.transform(); t; t = t->placedOnScreen() ? nullptr : t->parent())
        if (t->changedAt() > since)
            return true;
    return false;
}

// Brings one collider's Bullet object up to date; true when its bounds may have moved.
bool Sync(Collider& collider)
{
    auto& state = collider.bulletState();
    const Transform& transform = collider.transform();
    Collider::Dimensions dimensions = collider.dimensions();
    int layer = collider.gameObject().layer;
    Pose pose = WorldPose(transform, collider.center);
    bool reshaped = !state.shape || !Same(pose.scale, state.scale) || dimensions != state.dimensions;
    bool moved = !Same(pose.position, state.position) || !Same(pose.rotation, state.rotation);
    if (reshaped) {
        auto shape = collider.MakeShape(pose.scale);
        state.object.setCollisionShape(shape.get());
        state.shape = std::move(shape);
        state.scale = pose.scale;
        state.dimensions = dimensions;
    }
    if (moved || reshaped) {
        state.position = pose.position;
        state.rotation = pose.rotation;
        btTransform placed(btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
                           btVector3(pose.position.x, pose.position.y, pose.position.z));
        state.object.setWorldTransform(placed);
    }
    if (layer != state.layer) {
        state.layer = layer;
        if (auto* proxy = state.object.getBroadphaseHandle())
            proxy->m_collisionFilterGroup = LayerBit(layer);
    }
    if (collider.isTrigger != state.trigger) {
        state.trigger = collider.isTrigger;
        int flags = state.object.getCollisionFlags();
        state.object.setCollisionFlags(state.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                     : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    return moved || reshaped;
}

bool HitsTriggers(QueryTriggerInteraction triggers)
{
    if (triggers == QueryTriggerInteraction::UseGlobal)
        return Physics::queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// Passes the colliders of the mask's layers, and triggers only when the query hits them; drops hits
// before `minFraction` (behind the ray's origin).
template <typename Base>
struct FilteredRay : Base {
    FilteredRay(const btVector3& from, const btVector3& to, int layerMask, bool triggers, float minFraction)
        : Base(from, to), triggers_(triggers), minFraction_(minFraction)
    {
        this->m_collisionFilterGroup = -1;
        this->m_collisionFilterMask = layerMask;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitFraction < minFraction_)
            return this->m_closestHitFraction;
        return Base::addSingleResult(result, normalInWorldSpace);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if ((proxy->m_collisionFilterGroup & this->m_collisionFilterMask) == 0)
            return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers_ || !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    bool triggers_;
    float minFraction_;
};

constexpr float kLeadIn = 1;

// The fraction of the segment at the ray's origin.
float OriginFraction(float start, float end) { return start < 0 ? -start / (end - start) : 0; }

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

} // namespace

void PhysicsWorld::Join(Collider& collider)
{
    auto& state = collider.bulletState();
    if (state.inWorld)
        return;
    Sync(collider);
    // Bullet's filter group is the layer's bit, so that a ray's layer mask is its filter mask.
    bullet_->world.addCollisionObject(&state.object, LayerBit(state.layer), -1);
    state.inWorld = true;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Leave(Collider& collider)
{
    auto& state = collider.bulletState();
    if (!state.inWorld)
        return;
    bullet_->world.removeCollisionObject(&state.object);
    state.inWorld = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &collider), pending_.end());
    triggers_->Left(collider);
}

void PhysicsWorld::Destroying(Collider& collider) { triggers_->Destroying(collider); }

void PhysicsWorld::SyncTransforms() { SyncChanged(nullptr); }

void PhysicsWorld::SyncTransformsExcept(const std::vector<const Collider*>& skip) { SyncChanged(&skip); }

void PhysicsWorld::SyncChanged(const std::vector<const Collider*>* skip)
{
    const uint64_t now = ChangeCount::Now();
    if (now == syncedAt_ && pending_.empty())
        return;
    const uint64_t since = syncedAt_;
    syncedAt_ = now;
    std::vector<Collider*> pending = std::move(pending_);
    pending_.clear();
    std::sort(pending.begin(), pending.end());
    for (Collider* collider : colliders_) {
        bool changed = (now != since && ChangedSince(*collider, since)) ||
                       (!pending.empty() && std::binary_search(pending.begin(), pending.end(), collider));
        if (!changed)
            continue;
        // A skipped collider's change is older than the number remembered now: it waits in the
        // pending list for the next sync.
        if (skip && std::binary_search(skip->begin(), skip->end(), collider)) {
            pending_.push_back(collider);
            continue;
        }
        if (Sync(*collider))
            bullet_->world.updateSingleAabb(&collider->bulletState().object);
    }
}

void PhysicsWorld::SyncForFrame()
{
    if (!Physics::autoSyncTransforms)
        SyncTransforms();
}

// Bullet measures a hit as a fraction of the segment it is given, so a ray of 100000 units (or an
// endless one) would lose the precision of near hits. The ray is cut to the box around everything
// in the world first; beyond that box there is nothing to hit.
std::optional<PhysicsWorld::Segment> PhysicsWorld::Clip(Ray& ray, float maxDistance) const
{
    float length = ray.direction.Magnitude();
    if (colliders_.empty() || !(maxDistance > 0) || !(length > 0))
        return std::nullopt;
    ray.direction = ray.direction / length;
    btVector3 low, high;
    bullet_->broadphase.getBroadphaseAabb(low, high);
    float start = 0, end = maxDistance;
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A little slack so that a hit on the box's face is not cut off by rounding.
        float lo = low[axis] - 0.01f, hi = high[axis] + 0.01f;
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo || origin[axis] > hi)
                return std::nullopt;
            continue;
        }
        float t0 = (lo - origin[axis]) / direction[axis], t1 = (hi - origin[axis]) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        start = std::max(start, t0);
        end = std::min(end, t1);
        if (start > end)
            return std::nullopt;
    }
    // Bullet misses a box face that lies within its collision margin of the segment's start, so the
    // segment starts a unit earlier and hits before the ray's origin are dropped (`FilteredRay`).
    return Segment{start - kLeadIn, end};
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Ray ray, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers)
{
    if (Physics::autoSyncTransforms)
        SyncTransforms();
    auto segment = Clip(ray, maxDistance);
    if (!segment)
        return std::nullopt;
    btVector3 from = ToBullet(ray.GetPoint(segment->start)), to = ToBullet(ray.GetPoint(segment->end));
    FilteredRay<btCollisionWorld::ClosestRayResultCallback> callback(from, to, layerMask, HitsTriggers(triggers),
                                                                      OriginFraction(segment->start, segment->end));
    bullet_->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return std::nullopt;
    RaycastHit hit;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld.normalized());
    hit.distance = segment->start + callback.m_closestHitFraction * (segment->end - segment->start);
    hit.collider = static_cast<Collider*>(callback.m_collisionObject->getUserPointer());
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Ray ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers)
{
    if (Physics::autoSyncTransforms)
        SyncTransforms();
    std::vector<RaycastHit> hits;
    auto segment = Clip(ray, maxDistance);
    if (!segment)
        return hits;
    btVector3 from = ToBullet(ray.GetPoint(segment->start)), to = ToBullet(ray.GetPoint(segment->end));
    FilteredRay<btCollisionWorld::AllHitsRayResultCallback> callback(from, to, layerMask, HitsTriggers(triggers),
                                                                      OriginFraction(segment->start, segment->end));
    bullet_->world.rayTest(from, to, callback);
    for (int i = 0; i < callback.m_collisionObjects.size(); ++i) {
        RaycastHit hit;
        hit.point = FromBullet(callback.m_hitPointWorld[i]);
        hit.normal = FromBullet(callback.m_hitNormalWorld[i].normalized());
        hit.distance = segment->start + callback.m_hitFractions[i] * (segment->end - segment->start);
        hit.collider = static_cast<Collider*>(callback.m_collisionObjects[i]->getUserPointer());
        hits.push_back(hit);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction triggers)
{
    return Engine::Current().physics().Raycast(ray, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers)
{
    return Engine::Current().physics().RaycastAll(ray, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() { Engine::Current().physics().SyncTransforms(); }

} // namespace engine
