/*
 * Throws a die, waits for it to come to rest, and counts the face on top until each face has
 * turned up. ShakeDice starts the WaitFrame routine, which pushes and twists the die and then sets
 * isShacking; from there Update watches the die, asks the checker for the face, adds to
 * resultValue and clears the flag. When no count is zero the table opens, its texts and total
 * filled by SetTable. Prepare leaves the counts alone; DeleteData zeroes them.
 */
#include "activities/lessons/Lesson2_3_Dice.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/ActivityBase.hpp"
#include "activities/lessons/StatsScreens.hpp"
#include "platform/core/text.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace vantrel {

namespace {

// "(x, y, z)" with two decimals each; written every frame while the die moves, so kept cheap.
std::string VectorText(engine::Vec3 v)
{
    // Room for the longest case: the largest float has 39 digits before the point, so with sign,
    // point and two decimals a number takes at most 43 characters, and three of them plus 6 for
    // brackets and separators make 135.
    char buffer[160];
    char* at = buffer;
    char* const end = buffer + sizeof buffer;
    *at++ = '(';
    const float parts[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            *at++ = ',';
            *at++ = ' ';
        }
        // Rounded to hundredths first, so that -0.001 reads "0.00" as the number texts do.
        const float rounded = std::round(parts[i] * 100) / 100;
        // The comparison also catches negative zero, and end - 2 keeps room for the separator or
        // bracket that follows.
        at = std::to_chars(at, end - 2, rounded == 0 ? 0.0f : rounded, std::chars_format::fixed, 2).ptr;
    }
    *at++ = ')';
    return std::string(buffer, at);
}

} // namespace

void Lesson2_3_Dice::Awake() { instance = this; }

void Lesson2_3_Dice::OnEnable() { Prepare(); }

void Lesson2_3_Dice::Prepare()
{
    canvasMain->SetActive(true);
    table->SetActive(false);
    dice->transform().SetLocalPosition(kStartPosition);
}

void Lesson2_3_Dice::ShakeDice() { StartCoroutine(WaitFrame()); }

engine::Routine Lesson2_3_Dice::WaitFrame()
{
    co_await engine::EndOfFrame{};
    // A request made while a throw is being watched is dropped here.
    if (isShacking)
        co_return;
    if (isResetPosBeforeShake)
        dice->transform().SetLocalPosition(kStartPosition);
    dice->AddForce(engine::Vec3{0, 1, 0} * F, engine::ForceMode::Force);
    // Drawn in the order x, y, z, so that a seeded run throws the same way.
    const float x = engine::Random::Range(-Tx, Tx);
    const float y = engine::Random::Range(-Ty, Ty);
    const float z = engine::Random::Range(-Tz, Tz);
    dice->AddTorque({x, y, z}, engine::ForceMode::Force);
    // The flag goes up a frame after the push, so that Update does not take the die's rest before
    // the throw for its end.
    co_await engine::EndOfFrame{};
    isShacking = true;
}

void Lesson2_3_Dice::Update()
{
    if (!isShacking)
        return;
    const engine::Vec3 velocity = dice->velocity();
    const engine::Vec3 angular = dice->angularVelocity();
    const bool still = velocity == engine::Vec3::Zero();
    const bool unturning = angular == engine::Vec3::Zero();
    if (!still)
        engine::Debug::Log("Dice Velocity => " + VectorText(velocity));
    if (!unturning)
        engine::Debug::Log("Dice Angular Velocity => " + VectorText(angular));
    // A throw whose push has not yet acted (a frame without a physics step) has not begun to move.
    if (!still || !unturning || dice->pushPending())
        return;
    // A reading of -1 counts nothing but still ends the throw, as isShacking is cleared below in
    // either case.
    const int face = checker->CheckRaycast();
    if (face != -1) {
        // Face 1 is counted in slot 0, so six slots take faces 1 to 6 and refuse 0 and 7.
        if (face >= 1 && static_cast<size_t>(face) <= resultValue.size())
            ++resultValue[static_cast<size_t>(face - 1)];
        else
            stats::Refuse("Dice: face " + std::to_string(face) + " is not among the " +
                          std::to_string(resultValue.size()) + " faces counted");
    }
    // Once all faces have come up, each further throw opens the table again, as the counts are
    // kept.
    if (CheckResult())
        GotoTable();
    isShacking = false;
}

bool Lesson2_3_Dice::CheckResult()
{
    for (int count : resultValue)
        if (count == 0)
            return false;
    return true;
}

void Lesson2_3_Dice::GotoTable()
{
    canvasMain->SetActive(false);
    table->SetActive(true);
    SetTable();
}

void Lesson2_3_Dice::SetTable()
{
    // Summed anew each time, so that a second call does not add the counts twice.
    resultSumValue = 0;
    for (size_t face = 0; face < resultValue.size(); ++face) {
        activity::Slot(resultText, face)->text = std::to_string(resultValue[face]);
        resultSumValue += resultValue[face];
    }
    resultSumText->text = std::to_string(resultSumValue);
}

void Lesson2_3_Dice::DeleteData()
{
    // Zeroed in place, as the list's length is the number of faces: an emptied list would make
    // CheckResult true and have each face refused.
    for (int& count : resultValue)
        count = 0;
    SetTable();
}

void Lesson2_3_Dice::Describe(engine::TypeBuilder<Lesson2_3_Dice>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_3_Dice, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, table))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, dice))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, checker))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, F))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, Tx))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, Ty))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, Tz))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, resultText))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, resultValue))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, resultSumText))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, resultSumValue))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, isResetPosBeforeShake))
        .Field(VANTREL_MEMBER(Lesson2_3_Dice, isShacking))
        .Op(VANTREL_MEMBER(Lesson2_3_Dice, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_3_Dice, ShakeDice))
        .Op(VANTREL_MEMBER(Lesson2_3_Dice, CheckResult))
        .Op(VANTREL_MEMBER(Lesson2_3_Dice, GotoTable))
        .Op(VANTREL_MEMBER(Lesson2_3_Dice, SetTable))
        .Op(VANTREL_MEMBER(Lesson2_3_Dice, DeleteData));
}

VANTREL_CONTENT_COMPONENT(Lesson2_3_Dice)

} // namespace vantrel
