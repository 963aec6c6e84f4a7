// What the physics world keeps for each collider: Bullet's object and shape, and the pose, scale,
// dimensions, layer and trigger flag they were last built from. Internal to the physics folder.
#pragma once

#include "platform/physics/colliders.hpp"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

struct Collider::BulletState {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Collider::Dimensions dimensions{};
    int layer = -1;
    bool trigger = false;
    bool inWorld = false;
};

// Bullet's collision configuration as the worlds make it: with pools of 4,096 contact manifolds
// and pair algorithms, its default, it writes about 8 MiB at start-up for each world, though most
// scenes touch a few pairs. With smaller pools, the pairs past them are allocated one by one, which
// Bullet does on its own when a pool runs out.
inline btDefaultCollisionConstructionInfo CollisionPools()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Whether two collision objects of the world can touch at all (triggers.hpp says when); Bullet's
// narrow phase skips every other pair.
bool MayTouch(const btCollisionObject& a, const btCollisionObject& b);

} // namespace engine
