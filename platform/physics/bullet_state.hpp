// What the physics world keeps for each collider: Bullet's object and shape, and the pose, scale,
// dimensions, layer and trigger flag they were last built from. Internal to the physics folder.
#pragma once

#include "platform/physics/colliders.hpp"

#include <btBulletCollisionCommon.h>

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

} // namespace engine
