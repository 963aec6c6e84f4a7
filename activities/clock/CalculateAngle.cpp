/*
 * Measures the angle at Mid between the arms to target and StartPoint on each update and writes it
 * in whole degrees. At a right angle it also switches on the sound object, the second picture and
 * one of two boxes, chosen by the static flag BoxleftRight.
 */
#include "activities/clock/CalculateAngle.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace vantrel {

namespace {

constexpr const char* kDegree = "°"; // U+00B0
// Compared with the finished text, so its degree sign must be the same character as kDegree.
constexpr const char* kRightAngle = "90°";

// The unsigned angle between two vectors in degrees, 0 to 180; 0 when either has no length.
float UnsignedAngle(engine::Vec2 a, engine::Vec2 b)
{
    const float lengths = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
    if (lengths < 1e-15f)
        return 0;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.f, 1.f);
    return std::acos(cosine) * 57.29578f;
}

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

} // namespace

void CalculateAngle::Start()
{
    Sound90->SetActive(false);
    // Find sees only active objects, so Box90 is hidden after its lookup.
    Box90 = engine::GameObject::Find("Box90");
    Box902 = engine::GameObject::Find("Box902");
    Box90->SetActive(false);
}

void CalculateAngle::Update()
{
    direction = Flat(target->position()) - Flat(Mid->position());
    direction2 = Flat(StartPoint->position()) - Flat(Mid->position());
    // Both arms below the vertex (a y of exactly 0 is not below): the angle folds to 180 minus it.
    if (direction.y < 0 && direction2.y < 0) {
        // Arms along (1, -1) and (0, -1) are 45 degrees apart and give 45 * -1 + 180 = 135.
        sign = -1;
        offset = 180;
    } else {
        sign = 1;
        offset = 0;
    }
    // Takes the angle left by the previous update, before the next line replaces it, so the text
    // trails the arms by one update.
    myInt = angle;
    angle = UnsignedAngle(direction, direction2) * sign + offset;
    // Halves go to the even neighbour: 89.5 and 90.5 both read "90°".
    angleText->text = std::to_string(engine::RoundHalfEven(myInt)) + kDegree;
    // Testing the rounded text keeps the signals in step with the number shown: 89.6 counts as a
    // right angle, 89.4 does not.
    if (angleText->text == kRightAngle) {
        Sound90->SetActive(true);
        TextIMG->sprite = activity::Slot(imgText, 1);
        if (ScriptRotateneedleShort::BoxleftRight) {
            Box902->SetActive(true);
            Box90->SetActive(false);
        } else {
            Box90->SetActive(true);
            Box902->SetActive(false);
        }
    } else {
        Sound90->SetActive(false);
        TextIMG->sprite = activity::Slot(imgText, 0);
        Box90->SetActive(false);
        Box902->SetActive(false);
    }
}

void CalculateAngle::Describe(engine::TypeBuilder<CalculateAngle>& t)
{
    t.Field(VANTREL_MEMBER(CalculateAngle, target))
        .Field(VANTREL_MEMBER(CalculateAngle, StartPoint))
        .Field(VANTREL_MEMBER(CalculateAngle, Mid))
        .Field(VANTREL_MEMBER(CalculateAngle, angleText))
        .Field(VANTREL_MEMBER(CalculateAngle, angle))
        .Field(VANTREL_MEMBER(CalculateAngle, direction))
        .Field(VANTREL_MEMBER(CalculateAngle, direction2))
        .Field(VANTREL_MEMBER(CalculateAngle, sign))
        .Field(VANTREL_MEMBER(CalculateAngle, offset))
        .Field(VANTREL_MEMBER(CalculateAngle, Box90))
        .Field(VANTREL_MEMBER(CalculateAngle, Box902))
        .Field(VANTREL_MEMBER(CalculateAngle, imgText))
        .Field(VANTREL_MEMBER(CalculateAngle, TextIMG))
        .Field(VANTREL_MEMBER(CalculateAngle, Sound90));
}

VANTREL_CONTENT_COMPONENT(CalculateAngle)

} // namespace vantrel
