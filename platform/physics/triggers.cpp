#include "platform/physics/triggers.hpp"

#include "platform/physics/bullet_state.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/rigid_body.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

Collider& ColliderOf(const btCollisionObject* object) { return *static_cast<Collider*>(object->getUserPointer()); }

// A rigid body stands in Bullet's world as an object of its own, which is no collider: its user
// pointer is the body.
bool IsBody(const btCollisionObject* object) { return btRigidBody::upcast(object) != nullptr; }

const GameObject& ObjectOf(const btCollisionObject* object)
{
    if (IsBody(object))
        return static_cast<const Rigidbody*>(object->getUserPointer())->gameObject();
    return ColliderOf(object).gameObject();
}

// A manifold holds points up to Bullet's breaking distance; only a point inside both volumes is a
// touch.
bool Overlapping(const btPersistentManifold& manifold)
{
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() < 0)
            return true;
    return false;
}

constexpr ContactHooks<Collider> kHooks{&Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit,
                                       "OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};

} // namespace

TriggerContacts::TriggerContacts(PhysicsWorld& world) : world_(world), book_(kHooks) {}

bool MayTouch(const btCollisionObject& a, const btCollisionObject& b)
{
    bool trigger = (a.getCollisionFlags() | b.getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Solid colliders meet only when bodies move them, which this world does not do yet.
    if (!trigger && a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject())
        return false;
    return &ObjectOf(&a) != &ObjectOf(&b);
}

bool TriggerContacts::AnyTrigger() const
{
    const auto& colliders = world_.colliders();
    // A trigger that a body carries meets nothing (rigid_body.hpp), so it alone makes no contacts:
    // a world whose only triggers ride on bodies (a die's faces) skips the pass.
    return std::any_of(colliders.begin(), colliders.end(),
                       [](const Collider* c) { return c->isTrigger && !CarriedByBody(*c); });
}

void TriggerContacts::Collect()
{
    btCollisionWorld& bullet = world_.bullet();
    bullet.performDiscreteCollisionDetection();
    book_.StartStep();
    btDispatcher& dispatcher = *bullet.getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        // A pair that stopped qualifying (a trigger made solid) keeps its old manifold: skip it. A
        // body's touches (a die on its floor) are the solver's contacts, never trigger contacts.
        if (IsBody(a) || IsBody(b) || !Overlapping(manifold) || !MayTouch(*a, *b))
            continue;
        book_.Found(ColliderOf(a), ColliderOf(b));
    }
}

void TriggerContacts::Step(float)
{
    if (book_.idle() && !AnyTrigger())
        return;
    world_.SyncTransforms();
    Collect();
    book_.FinishStep();
}

void TriggerContacts::Left(Collider& collider) { book_.Left(collider); }

void TriggerContacts::Destroying(Collider& collider) { book_.Destroying(collider); }

bool TriggerContacts::Touching(const Collider& a, const Collider& b) const { return book_.Touching(a, b); }

} // namespace engine
