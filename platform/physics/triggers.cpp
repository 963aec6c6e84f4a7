#include "platform/physics/triggers.hpp"

#include "platform/core/dispatch.hpp"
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

} // namespace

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
    next_.clear();
    btDispatcher& dispatcher = *bullet.getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        // A pair that stopped qualifying (a trigger made solid) keeps its old manifold: skip it. A
        // body's touches (a die on its floor) are the solver's contacts, never trigger contacts.
        if (IsBody(a) || IsBody(b) || !Overlapping(manifold) || !MayTouch(*a, *b))
            continue;
        Collider* first = &ColliderOf(a);
        Collider* second = &ColliderOf(b);
        if (second->instanceId() < first->instanceId())
            std::swap(first, second);
        next_.push_back({first, second, first->instanceId(), second->instanceId()});
    }
    std::sort(next_.begin(), next_.end());
    next_.erase(std::unique(next_.begin(), next_.end()), next_.end());
}

void TriggerContacts::Step(float)
{
    if (current_.empty() && pendingExits_.empty() && !AnyTrigger())
        return;
    world_.SyncTransforms();
    Collect();

    // Exits: the pairs whose collider left since the last step and those that no longer touch.
    std::vector<Exit> exits = std::move(pendingExits_);
    pendingExits_.clear();
    std::vector<Contact> entered;
    auto was = current_.begin(), is = next_.begin();
    while (was != current_.end() || is != next_.end()) {
        if (is == next_.end() || (was != current_.end() && *was < *is)) {
            exits.push_back({*was, was->first, was->second});
            ++was;
        } else if (was == current_.end() || *is < *was) {
            entered.push_back(*is++);
        } else {
            ++was, ++is;
        }
    }
    std::stable_sort(exits.begin(), exits.end(), [](const Exit& x, const Exit& y) { return x.pair < y.pair; });
    current_.swap(next_);

    reports_.clear();
    for (const Exit& exit : exits)
        reports_.push_back({Kind::Exit, exit.first, exit.second});
    for (const Contact& contact : entered)
        reports_.push_back({Kind::Enter, contact.first, contact.second});
    for (const Contact& contact : current_)
        reports_.push_back({Kind::Stay, contact.first, contact.second});
    // Hooks may start or end contacts (they queue exits for the next step); the list is this step's.
    std::vector<Report> reports = std::move(reports_);
    for (const Report& report : reports)
        Deliver(report);
    reports.clear();
    reports_ = std::move(reports);
}

void TriggerContacts::Deliver(const Report& report)
{
    Collider* first = report.first.Get();
    Collider* second = report.second.Get();
    if (!first || !second)
        return;
    Deliver(report.kind, *first, *second);
    // The first side's hooks may have destroyed the second at once.
    if ((first = report.first.Get()) && (second = report.second.Get()))
        Deliver(report.kind, *second, *first);
}

void TriggerContacts::Deliver(Kind kind, Collider& self, Collider& other)
{
    GameObject& object = self.gameObject();
    if (!object.activeInHierarchy() || object.destroyPending())
        return;
    // A hook may add or destroy components: call the ones there now that are still alive.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.components())
        components.emplace_back(c.get());
    Ref<Collider> otherRef(&other);
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->destroyPending() || !otherRef || !object.activeInHierarchy())
            continue;
        switch (kind) {
        case Kind::Enter:
            Guarded({.component = c, .hook = "OnTriggerEnter"}, [c, &other] { c->OnTriggerEnter(other); });
            break;
        case Kind::Stay:
            Guarded({.component = c, .hook = "OnTriggerStay"}, [c, &other] { c->OnTriggerStay(other); });
            break;
        case Kind::Exit:
            Guarded({.component = c, .hook = "OnTriggerExit"}, [c, &other] { c->OnTriggerExit(other); });
            break;
        }
    }
}

void TriggerContacts::Left(Collider& collider)
{
    auto touches = [&](const Contact& c) { return c.first == &collider || c.second == &collider; };
    for (const Contact& contact : current_)
        if (touches(contact))
            pendingExits_.push_back({contact, contact.first, contact.second});
    std::erase_if(current_, touches);
}

void TriggerContacts::Destroying(Collider& collider)
{
    std::vector<Exit> owed;
    std::erase_if(pendingExits_, [&](const Exit& exit) {
        bool mine = exit.pair.first == &collider || exit.pair.second == &collider;
        if (mine)
            owed.push_back(exit);
        return mine;
    });
    for (const Exit& exit : owed)
        Deliver({Kind::Exit, exit.first, exit.second});
}

bool TriggerContacts::Touching(const Collider& a, const Collider& b) const
{
    return std::any_of(current_.begin(), current_.end(), [&](const Contact& c) {
        return (c.first == &a && c.second == &b) || (c.first == &b && c.second == &a);
    });
}

} // namespace engine
