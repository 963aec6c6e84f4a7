// Rigid bodies: objects that Bullet moves. A body's shape is the colliders on its object and the
// objects below it (triggers and colliders under another body left out), gathered when the body
// first takes part in a step; they keep their own places in the world for ray casts and follow the
// pose the body writes back.
//
// The bodies of a world move in one fixed step at a time (`StepRigidBodies`, 0.02 s by default),
// called from the frame's fixed-step loop after the fixed per-frame hooks:
//   1. every collider is synced with its transform (floors and walls stand where their objects are);
//   2. each body in creation order joins Bullet's world if it has not yet; a transform moved since the
//      body last wrote it places the body there (a kinematic body always follows its transform);
//      the forces and torques added since the last step are handed to Bullet;
//   3. Bullet steps once by exactly that time, contacts solved by its own solver, then clears every
//      force: a force acts over one step whatever the frame time;
//   4. each moving body writes its pose to its transform.
// Nothing reads the wall clock, so the same pushes in the same order (torques drawn from the
// engine's seeded random numbers) move the bodies the same way on every run.
//
// Bodies fall asleep as Bullet decides (slow for a while); a sleeping body's velocities are zero.
// A push (a force, a torque, a velocity set) or a move of its transform wakes it.
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

#include <memory>

class btRigidBody;

namespace engine {

class PhysicsWorld;

// How a push becomes a change of motion; each acts over the next step only.
enum class ForceMode {
    Force = 0,          // newtons (newton metres for a torque): the velocity changes by F / m · step
    Impulse = 1,        // a change of momentum, all in the next step
    VelocityChange = 2, // a change of velocity whatever the mass
    Acceleration = 5,   // an acceleration whatever the mass
};

class Rigidbody : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& t);

    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    // Whether a push added since the last step still waits for the next one.
    bool pushPending() const;
    void Sleep();
    void WakeUp();

    // NOTE: joining and leaving the world's list of bodies hang on these hooks, so they are final.
    void OnEnable() final;
    void OnDisable() final;

    // Engine internals, used by the step.
    struct BulletBody;
    BulletBody& bulletBody() { return *body_; }
    // Bullet's own body, for comparisons in benchmarks.
    btRigidBody& bullet();

private:
    std::unique_ptr<BulletBody> body_;
    PhysicsWorld* world_ = nullptr;
};

// Moves every body of the world by one fixed step of `step` seconds.
void StepRigidBodies(PhysicsWorld& world, float step);
// Whether an enabled body on the collider's object or above it carries the collider: such a collider
// meets nothing in the step (its body's shape stands for it) and is placed only for ray casts.
bool CarriedByBody(const Collider& collider);

// Gravity of every body that uses it, in world units per second squared.
struct RigidBodies {
    static inline Vec3 gravity{0, -9.81f, 0};
};

} // namespace engine
