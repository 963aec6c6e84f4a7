/*
 * Follows the die from above and, when asked, casts one ray down and parses the name of the
 * collider it meets into a number, with -1 for each way this can fail.
 */
#include "activities/lessons/CheckFace.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/lessons/StatsScreens.hpp"
#include "platform/core/text.hpp"
#include "platform/physics/physics.hpp"

namespace vantrel {

// Only the position is copied, so the probe does not turn with the die.
void CheckFace::Update() { transform().SetPosition(target->position() + engine::Vec3{0, high, 0}); }

int CheckFace::CheckRaycast()
{
    const engine::Ray down{transform().position(), {0, -1, 0}};
    auto hit = engine::Physics::Raycast(down, 100);
    if (!hit)
        return -1;
    engine::Debug::Log("Found an object - distance: " + engine::FloatText(hit->distance));
    // The first hit decides: an object without the tag lying between probe and die ends the
    // reading with -1.
    if (!hit->gameObject().CompareTag("Dice"))
        return -1;
    // A face is named with the number it shows; a face named otherwise is a content error that
    // counts nothing.
    const auto face = stats::ParseWhole(hit->gameObject().name);
    if (!face) {
        stats::Refuse("Dice: the face '" + hit->gameObject().name + "' is not named with a number");
        return -1;
    }
    return *face;
}

void CheckFace::Describe(engine::TypeBuilder<CheckFace>& t)
{
    t.Field(VANTREL_MEMBER(CheckFace, target)).Field(VANTREL_MEMBER(CheckFace, high)).Op(VANTREL_MEMBER(CheckFace, CheckRaycast));
}

VANTREL_CONTENT_COMPONENT(CheckFace)

} // namespace vantrel
