// The physics world: colliders, ray casts and the fixed step, on Bullet.
//
// Each engine owns one `PhysicsWorld`, a Bullet dynamics world (single precision) that holds a
// collision object for every collider that takes part: an enabled collider component on an object
// active in the scene. Colliders join when they are enabled and leave when they are disabled, their
// object is deactivated or they are destroyed.
//
// The fixed step (`Step`, called by the engine once per fixed step, after the `FixedUpdate` hooks)
// is a list of passes in two phases: every pass of the bodies phase runs first (bodies move), then
// every pass of the contacts phase (contacts are reported), each phase in the order its passes were
// added. The world's own 3D trigger contacts (triggers.hpp) are the first contacts pass; rigid bodies
// and the 2D world join the list with passes of their own.
//
// Transforms are not pushed to Bullet when they change: every query first runs `SyncTransforms()`,
// which brings Bullet's copy up to date. Each change of a transform's pose or parent, an object's
// layer or a collider's fields takes a change number (platform/core/change.hpp), and the world keeps
// the number it last synced at: when nothing changed since, the sync costs one comparison; otherwise
// it visits only the colliders whose own fields, layer or transforms up the chain carry a later
// number. With `Physics::autoSyncTransforms` cleared, queries skip even that and the world is synced
// once a frame (before the fixed steps) and on request. The trigger pass syncs at every fixed step
// whatever the setting, since the hooks move things between steps.
//
// Ray casts return the nearest hit along the ray, filtered by a layer mask. The default mask leaves
// out layer 2 ("Ignore Raycast"). Trigger colliders are hit by default, as the ecosystem's ray casts
// do (`Physics::queriesHitTriggers`); a query can say otherwise with `QueryTriggerInteraction`.
#pragma once

#include "platform/core/math.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class GameObject;
class Transform;
class TriggerContacts;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Transform& transform() const;
    GameObject& gameObject() const;
};

// The two phases of a fixed step, in the order they run.
enum class PhysicsPhase { Bodies, Contacts };

// A piece of the fixed step: something that moves bodies or reports contacts.
class PhysicsPass {
public:
    virtual ~PhysicsPass() = default;
    virtual void Step(float seconds) = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Brings Bullet's copy of every taking-part collider up to date with its transform.
    void SyncTransforms();
    // The same for the colliders not in `skip` (a sorted list): the rigid bodies' step leaves out the
    // colliders that follow a body, which the next query brings up to date.
    void SyncTransformsExcept(const std::vector<const Collider*>& skip);
    // The frame's sync, before the fixed steps; nothing to do while every query syncs.
    void SyncForFrame();

    // The ray's direction need not have unit length; distances are in world units.
    std::optional<RaycastHit> Raycast(Ray ray, float maxDistance, int layerMask,
                                      QueryTriggerInteraction triggers);
    // Every collider the ray crosses, nearest first, one hit per collider.
    std::vector<RaycastHit> RaycastAll(Ray ray, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);

    // One fixed step of `seconds`: the bodies phase, then the contacts phase.
    void Step(float seconds);
    // Adds a pass at the end of its phase; the pass must outlive the world or be removed first.
    void AddPass(PhysicsPhase phase, PhysicsPass& pass);
    void RemovePass(PhysicsPass& pass);
    TriggerContacts& triggers() { return *triggers_; }

    // The colliders taking part, in the order they joined.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Bullet's own world, for the pieces that add bodies and for comparisons in benchmarks.
    btDiscreteDynamicsWorld& bullet();

    // Called by colliders when they start and stop taking part, and when one is destroyed.
    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Destroying(Collider& collider);

private:
    struct Bullet;
    // The segment of the ray that can meet anything, or none when it misses every collider's bounds;
    // makes the ray's direction a unit vector.
    struct Segment {
        float start, end;
    };
    std::optional<Segment> Clip(Ray& ray, float maxDistance) const;

    struct Pass {
        PhysicsPhase phase;
        PhysicsPass* pass;
    };

    // Syncs the colliders that changed since the last sync, leaving those in `skip` pending.
    void SyncChanged(const std::vector<const Collider*>* skip);

    std::unique_ptr<Bullet> bullet_;
    std::vector<Collider*> colliders_;
    // The change count at the last sync, and the changed colliders a sync skipped since.
    uint64_t syncedAt_ = 0;
    std::vector<Collider*> pending_;
    std::vector<Pass> passes_;
    std::unique_ptr<TriggerContacts> triggers_;
};

class Physics {
public:
    // Every layer except 2, "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether ray casts hit trigger colliders when a query does not say.
    static inline bool queriesHitTriggers = true;
    // Whether every query syncs the transforms first.
    static inline bool autoSyncTransforms = true;

    // Facades over the running engine's world.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void SyncTransforms();
};

} // namespace engine
