// 2D trigger volumes: boxes in the screen's plane, in a collision world of their own.
//
// UI pieces that must know which cells they lie over (a tile dragged over a grid) carry 2D boxes.
// A box is given in its object's local plane (`offset` and `size`) and follows the object's world
// position, its turn about the view axis and its scale in x and y; on overlay UI, world units are
// screen pixels, so the boxes are in pixels. They live in a second Bullet collision world that
// nothing in 3D reaches: ray casts and 3D triggers never meet them.
//
// The 2D world is a contacts pass of the physics world, added after the 3D triggers, so each fixed
// step reports the 3D contacts first and then the 2D ones. Its contacts follow the 3D rules
// (triggers.hpp) and are kept by the same book (contact_book.hpp): two boxes that take part
// (enabled, on active objects), on different objects, at least one of them a trigger, whose insides
// overlap; boxes that only share an edge (to a hundredth of a pixel, the rounding of a turn) do not
// touch.
// Each step reports exits (pairs that stopped overlapping, or one of whose boxes stopped taking part),
// then enters, then stays (every overlapping pair, a newly entered one too), each group in creation
// order, through `OnTriggerEnter2D`, `OnTriggerStay2D` and `OnTriggerExit2D` on every component of
// both objects, with the other box, whose object's tag tells what it is. The step's reports are
// worked out before the first hook runs; a destroyed box reports the exits it owes as it goes.
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/physics/contact_book.hpp"
#include "platform/physics/physics.hpp"

#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

class PhysicsWorld2D;

class Collider2D : public Component {
public:
    static void Describe(TypeBuilder<Collider2D>& t);

    Collider2D();
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset;

    // NOTE: joining and leaving the 2D world hang on these hooks, so they are final.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    // The box's size in the object's local plane.
    virtual Vec2 extent() const = 0;

    // Engine internals, used by the 2D world.
    struct State;
    State& state() { return *state_; }

private:
    std::unique_ptr<State> state_;
    PhysicsWorld2D* world_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<BoxCollider2D>& t);
    Vec2 size{1, 1};
    Vec2 extent() const override { return size; }
};

class PhysicsWorld2D : public PhysicsPass {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // One fixed step: the boxes follow their objects, then the contacts are reported.
    void Step(float seconds) override;
    // Bullet's own collision world of the boxes, for comparisons in benchmarks.
    btCollisionWorld& bullet();

    // Brings Bullet's copy of every box up to date with its object.
    void SyncTransforms();
    // Whether the two boxes overlap as of the last step.
    bool Touching(const Collider2D& a, const Collider2D& b) const;
    size_t touchingPairs() const { return book_.touchingPairs(); }
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // Called by the boxes.
    void Join(Collider2D& collider);
    void Leave(Collider2D& collider);
    void Destroying(Collider2D& collider);

private:
    void Collect();

    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    std::vector<Collider2D*> colliders_;
    ContactBook<Collider2D> book_;
};

} // namespace engine
