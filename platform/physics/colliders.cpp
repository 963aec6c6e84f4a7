/*
 * Ties each collider to the physics world and builds its Bullet shape. The enable and disable
 * hooks join and leave the world, with `world_` set exactly while joined; the MakeShape overrides
 * turn dimensions and scale into a new shape that the caller owns.
 */
#include "platform/physics/colliders.hpp"

#include "platform/engine/engine.hpp"
#include "platform/physics/bullet_state.hpp"
#include "platform/physics/physics.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Collider::Describe(TypeBuilder<Collider>& t)
{
    t.Field(VANTREL_MEMBER(Collider, isTrigger)).Field(VANTREL_MEMBER(Collider, center));
}

Collider::Collider() : bullet_(std::make_unique<BulletState>())
{
    bullet_->object.setUserPointer(this);
}

Collider::~Collider()
{
    // An engine that goes drops its objects without their hooks.
    if (world_)
        world_->Leave(*this);
}

void Collider::OnEnable()
{
    if (world_)
        return;
    // Without a running engine the collider stays out of the world, and OnDisable then has nothing
    // to undo.
    if (Engine* engine = Engine::CurrentOrNull()) {
        world_ = &engine->physics();
        world_->Join(*this);
    }
}

void Collider::OnDisable()
{
    if (!world_)
        return;
    world_->Leave(*this);
    world_ = nullptr;
}

void Collider::OnDestroy()
{
    // Asks the engine for its world because OnDisable may already have cleared `world_`.
    if (Engine* engine = Engine::CurrentOrNull())
        engine->physics().Destroying(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field(VANTREL_MEMBER(BoxCollider, size)); }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const
{
    const Vec3& box = size;
    // Bullet takes half extents: size (2, 1, 0.02) at scale 1 gives (1, 0.5, 0.01), and the margin
    // below becomes 0.01 instead of 0.04.
    Vec3 half = Vec3{std::fabs(box.x), std::fabs(box.y), std::fabs(box.z)}.Scaled(scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // A box's margin lies inside its extents; the default would round thin boxes' edges.
    shape->setMargin(std::min({half.x, half.y, half.z, 0.04f}));
    return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t)
{
    t.Base<Collider>().Field(VANTREL_MEMBER(SphereCollider, radius));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const
{
    return std::make_unique<btSphereShape>(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}));
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t)
{
    t.Base<Collider>()
        .Field(VANTREL_MEMBER(CapsuleCollider, radius))
        .Field(VANTREL_MEMBER(CapsuleCollider, height))
        .Field(VANTREL_MEMBER(CapsuleCollider, direction));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const
{
    int axis = std::clamp(direction.get(), 0, 2);
    float s[3] = {scale.x, scale.y, scale.z};
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fabs(radius) * across;
    // Bullet's capsule length runs between the cap centres, so both radii come off. Radius 0.5,
    // height 2, direction 1 and scale (1, 3, 2) give across 2, r 1 and length 2 * 3 - 2 = 4.
    float length = std::max(0.0f, std::fabs(height) * s[axis] - 2 * r);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, length);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, length);
    return std::make_unique<btCapsuleShape>(r, length);
}

VANTREL_COMPONENT(Collider)
VANTREL_COMPONENT(BoxCollider)
VANTREL_COMPONENT(SphereCollider)
VANTREL_COMPONENT(CapsuleCollider)

} // namespace engine
