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

// Whether two collision objects of the world can touch at all (triggers.hpp says when); Bullet's
// narrow phase skips every other pair.
bool MayTouch(const btCollisionObject& a, const btCollisionObject& b);

} // namespace engine
