// Box, sphere and capsule colliders: shapes in the physics world, placed by their object's transform.
//
// A collider's shape is given in its object's local space (`center` and the dimensions) and follows
// the object's world position, rotation and lossy scale: a box scales per axis, a sphere by the
// largest axis, a capsule's radius by the larger of the two axes across it and its height by its own
// axis. A collider takes part in queries only while it is enabled and its object is active in the
// scene; pointer and trigger events reach its object's components even when they are disabled.
// FIXME: mesh colliders arrive with the first content that needs one (there is no mesh asset yet).
#pragma once

#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"

#include <algorithm>
#include <array>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& t);

    Collider();
    ~Collider() override;

    // The fields that shape the collider are marked (change.hpp): the physics world revisits a
    // collider only when one of them, its layer or a transform above it changed.
    Marked<bool> isTrigger = false;
    Marked<Vec3> center;

    // NOTE: joining and leaving the physics world, and the exits a destroyed collider owes, hang on
    // these hooks, so they are final.
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    // The dimensions that decide the shape; a change rebuilds it at the next sync.
    using Dimensions = std::array<float, 4>;
    virtual Dimensions dimensions() const = 0;
    // The latest change number of the trigger flag, the centre and the dimensions.
    virtual uint64_t changedAt() const { return std::max(isTrigger.changedAt(), center.changedAt()); }

    // Engine internals, used by the physics world.
    struct BulletState;
    BulletState& bulletState() { return *bullet_; }
    // Builds Bullet's shape for these dimensions under the absolute lossy scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;

private:
    std::unique_ptr<BulletState> bullet_;
    PhysicsWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& t);
    Marked<Vec3> size = Vec3{1, 1, 1};
    Dimensions dimensions() const override { return {size.get().x, size.get().y, size.get().z, 0}; }
    uint64_t changedAt() const override { return std::max(Collider::changedAt(), size.changedAt()); }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
};

class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& t);
    Marked<float> radius = 0.5f;
    Dimensions dimensions() const override { return {radius, 0, 0, 0}; }
    uint64_t changedAt() const override { return std::max(Collider::changedAt(), radius.changedAt()); }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
};

class CapsuleCollider : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    Marked<float> radius = 0.5f;
    // The whole length, the two caps included; a height below twice the radius makes a sphere.
    Marked<float> height = 2.0f;
    // The axis the capsule lies along: 0 x, 1 y, 2 z.
    Marked<int> direction = 1;
    Dimensions dimensions() const override { return {radius, height, static_cast<float>(direction), 0}; }
    uint64_t changedAt() const override
    {
        return std::max({Collider::changedAt(), radius.changedAt(), height.changedAt(), direction.changedAt()});
    }
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
};

} // namespace engine
