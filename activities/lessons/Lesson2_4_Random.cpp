/*
 * Turns a slider's count and two typed bounds into a list of random whole numbers and shows them
 * as a table of cells. ProcessRandom checks the bounds, refills RandomNumber and hands over to
 * GotoTable, which swaps the input canvases for the table and has SetTable build a cell for each
 * number. RandomNumber holds the numbers and delList the cells made for them, so that a rebuild or
 * DeleteData can destroy those cells.
 */
#include "activities/lessons/Lesson2_4_Random.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/lessons/StatsScreens.hpp"
#include "platform/core/text.hpp"

#include <cstdint>

namespace vantrel {

void Lesson2_4_Random::Awake() { instance = this; }

void Lesson2_4_Random::OnEnable() { Prepare(); }

void Lesson2_4_Random::Prepare()
{
    canvasMain->SetActive(true);
    canvasInput->SetActive(true);
    table->SetActive(false);
}

void Lesson2_4_Random::SetLengthText() { lengthText->text = engine::FormatGrouped(length->value) + " ตัว"; }

void Lesson2_4_Random::ProcessRandom()
{
    // An empty input ends the call without a message, while a bad bound is reported through
    // Refuse.
    if (min->text.empty() || max->text.empty())
        return;
    const auto a = stats::ParseWhole(min->text);
    const auto b = stats::ParseWhole(max->text);
    // Bounds that are no whole numbers and an empty range are refused; the numbers drawn last stay.
    if (!a || !b) {
        stats::Refuse("Random: the range '" + min->text + "' to '" + max->text + "' must be whole numbers");
        return;
    }
    // Equal bounds pass: 4 and 4 draw from 4 up to but not including 5, so the numbers are all 4.
    if (*a > *b) {
        stats::Refuse("Random: the minimum " + min->text + " is above the maximum " + max->text);
        return;
    }
    RandomNumber.clear();
    // The slider's value is a float compared with whole steps: 5 gives five numbers, 2.5 gives
    // three (i = 0, 1, 2), and zero or less gives none.
    for (int i = 0; length->value > static_cast<float>(i); ++i)
        // The end one past the top is drawn in 64 bits, so that the largest whole number is a top too.
        RandomNumber.push_back(static_cast<int>(engine::Random::Range64(*a, std::int64_t{*b} + 1)));
    GotoTable();
}

void Lesson2_4_Random::GotoTable()
{
    canvasMain->SetActive(false);
    canvasInput->SetActive(false);
    table->SetActive(true);
    SetTable();
}

void Lesson2_4_Random::SetTable()
{
    stats::DestroyAll(delList);
    for (int number : RandomNumber)
        delList.emplace_back(stats::MakeCell(numberCell, *posTon, engine::FormatGrouped(number)));
}

// Empties the table and the list but leaves the canvases as they are; Prepare is what brings the
// inputs back.
void Lesson2_4_Random::DeleteData()
{
    stats::DestroyAll(delList);
    RandomNumber.clear();
}

void Lesson2_4_Random::Describe(engine::TypeBuilder<Lesson2_4_Random>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_4_Random, length))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, min))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, max))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, lengthText))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, table))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, canvasInput))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, numberCell))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, RandomNumber))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, posTon))
        .Field(VANTREL_MEMBER(Lesson2_4_Random, delList))
        .Op(VANTREL_MEMBER(Lesson2_4_Random, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_4_Random, SetLengthText))
        .Op(VANTREL_MEMBER(Lesson2_4_Random, ProcessRandom))
        .Op(VANTREL_MEMBER(Lesson2_4_Random, GotoTable))
        .Op(VANTREL_MEMBER(Lesson2_4_Random, SetTable))
        .Op(VANTREL_MEMBER(Lesson2_4_Random, DeleteData));
}

VANTREL_CONTENT_COMPONENT(Lesson2_4_Random)

} // namespace vantrel
