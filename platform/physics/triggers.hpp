// 3D trigger contacts: enter, stay and exit, once per fixed step.
//
// Two colliders touch when both take part (enabled, on objects active in the scene), they sit on
// different objects, at least one of them is a trigger and their volumes overlap (Bullet's narrow
// phase finds a point of negative distance). Neither side needs a rigid body: zones and the volumes
// that cross them are plain colliders. Two solid colliders never report a trigger contact.
//
// Each fixed step the pass syncs the transforms, runs Bullet's collision detection and compares the
// touching pairs with those of the step before (contact_book.hpp). It then reports, in this order:
// exits (pairs that no longer touch, and pairs one of whose colliders stopped taking part since the
// last step), enters (pairs that touch for the first time), and stays (every pair that touches, an
// entered one too). Within each group the pairs run in creation order: by the older collider of the
// pair, then by the other. Each report reaches every component of both objects (disabled components
// too) through `OnTriggerEnter`, `OnTriggerStay` and `OnTriggerExit`, with the other collider; an
// object that is no longer active, or is being destroyed, hears nothing. The reports of a step are
// worked out before the first hook runs, so that a hook that hides a zone does not take the other
// reports of the step away; the hidden zone's exit comes at the next step, and a zone shown again
// while it overlaps enters at the next step.
//
// A collider that is destroyed cannot be named at the next step, so the exits it owes are reported
// as it goes, in the destroy phase, to the objects on the other side.
#pragma once

#include "platform/core/object.hpp"
#include "platform/physics/contact_book.hpp"
#include "platform/physics/physics.hpp"

namespace engine {

class TriggerContacts : public PhysicsPass {
public:
    explicit TriggerContacts(PhysicsWorld& world);

    void Step(float seconds) override;

    // Called by the world: the collider stopped taking part; it is being destroyed.
    void Left(Collider& collider);
    void Destroying(Collider& collider);

    // Whether the two colliders touch as of the last step.
    bool Touching(const Collider& a, const Collider& b) const;
    // How many pairs touch as of the last step.
    size_t touchingPairs() const { return book_.touchingPairs(); }

private:
    bool AnyTrigger() const;
    void Collect();

    PhysicsWorld& world_;
    ContactBook<Collider> book_;
};

} // namespace engine
