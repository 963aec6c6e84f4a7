// What the physics world keeps for each collider: Bullet's object and shape, and the pose, scale,
// dimensions, layer and trigger flag they were last built from. Internal to the physics folder.
#pragma once

#include "platform/physics/colliders.hpp"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

struct Collider::BulletState {
    // The local values of the object's transform and each of its parents when the pose was last
    // computed: comparing them is much cheaper than composing the world pose again.
    struct Link {
        const Transform* transform;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> chain;
    Vec3 center;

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
