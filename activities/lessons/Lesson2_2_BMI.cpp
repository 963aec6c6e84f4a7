/*
 * Turns a typed weight and height into a body-mass index and files it in a sorted stem-and-leaf
 * table. ProcessBMI validates the input, formats the index and passes that text to Add_BMI, which
 * splits it into stem and leaf and finds the row through GetIndex. GotoTable has SetTable rebuild
 * the cells from BMIs, which holds the collected values; delList keeps the objects of one build so
 * that the next can remove them. BMIs stays filled across Prepare until DeleteData empties it.
 */
#include "activities/lessons/Lesson2_2_BMI.hpp"
#include "platform/bundle/policy.hpp"

#include "activities/lessons/StatsScreens.hpp"
#include "platform/core/text.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

// A leaf list reads and writes as a plain list of numbers; a copy of the component gets its own.
template <>
struct FieldCodec<std::shared_ptr<std::vector<int>>> {
    // Fills a fresh list and hands it over only on success, so a failed read leaves out as it was,
    // and other holders of the old list are not affected.
    static Result<void> Read(const Json& v, std::shared_ptr<std::vector<int>>& out, ReadContext& ctx)
    {
        auto list = std::make_shared<std::vector<int>>();
        if (auto r = FieldCodec<std::vector<int>>::Read(v, *list, ctx); !r)
            return r;
        out = std::move(list);
        return {};
    }
    static Json Write(const std::shared_ptr<std::vector<int>>& v, WriteContext& ctx)
    {
        // A null list is written as an empty one.
        return FieldCodec<std::vector<int>>::Write(v ? *v : std::vector<int>{}, ctx);
    }
};

} // namespace engine

namespace vantrel {

void BMI_Table::Describe(engine::RecordBuilder<BMI_Table>& t)
{
    t.Field(VANTREL_MEMBER(BMI_Table, ton)).Field(VANTREL_MEMBER(BMI_Table, bi));
}

void Lesson2_2_BMI::Awake() { instance = this; }

void Lesson2_2_BMI::OnEnable() { Prepare(); }

void Lesson2_2_BMI::Prepare()
{
    canvasMain->SetActive(true);
    canvasInput->SetActive(true);
    canvasBMI->SetActive(false);
    table->SetActive(false);
}

void Lesson2_2_BMI::ProcessBMI()
{
    // An empty field returns quietly; text that is not a number is reported.
    if (weight->text.empty() || tall->text.empty())
        return;
    const auto kilograms = stats::ParseDecimal(weight->text);
    const auto centimetres = stats::ParseDecimal(tall->text);
    if (!kilograms || !centimetres) {
        stats::Refuse("BMI: the weight '" + weight->text + "' and the height '" + tall->text +
                      "' must both be numbers");
        return;
    }
    // Single precision throughout, as the index is shown and collected from this float.
    const float metres = *centimetres / 100.0f;
    // The upper bound tested next is INT_MAX rounded up to the float 2147483648, one past the
    // largest int, so an index equal to it must be refused too.
    const float bmi = *kilograms / (metres * metres);
    // An index that is no finite number (a height of 0), that is negative (its stem would carry the
    // sign away from its leaf) or whose whole part does not fit a stem is refused before anything
    // is shown or collected.
    if (!std::isfinite(bmi) || bmi < 0 || bmi >= static_cast<float>(INT_MAX)) {
        stats::Refuse("BMI: weight " + weight->text + " and height " + tall->text + " give no index to collect (" +
                      engine::FloatText(bmi) + ")");
        return;
    }
    resultBMI->text = engine::FormatFixed(bmi, 1);
    // Passes on the rounded text, not the float, so table and screen agree: 70 kg and 175 cm give
    // 22.857, shown as 22.9 and collected as stem 22, leaf 9.
    Add_BMI(resultBMI->text);
    canvasInput->SetActive(false);
    canvasBMI->SetActive(true);
}

void Lesson2_2_BMI::Add_BMI(const std::string& num)
{
    const auto point = num.find('.');
    const auto stem = stats::ParseWhole(num.substr(0, point));
    const auto leaf = point == std::string::npos ? std::nullopt : stats::ParseWhole(num.substr(point + 1));
    // The size test admits exactly one decimal: 22.9 has its point at 2 and a size of 4, while
    // 22.05 would pass the leaf range as 5 but has a size of 5. Without a point, leaf is empty and
    // the test ends before point + 2 is computed.
    if (!stem || !leaf || *leaf < 0 || *leaf > 9 || num.size() != point + 2) {
        stats::Refuse("BMI: '" + num + "' is no index with one decimal");
        return;
    }
    const int at = GetIndex(*stem, BMIs);
    if (haveBMI) {
        auto& leaves = *BMIs[static_cast<size_t>(at)].bi;
        leaves.push_back(*leaf);
        std::sort(leaves.begin(), leaves.end());
        return;
    }
    BMI_Table row;
    row.ton = *stem;
    row.bi->push_back(*leaf);
    BMIs.push_back(row);
    // Keeps the rows in rising stem order, since SetTable draws them as stored.
    std::stable_sort(BMIs.begin(), BMIs.end(), [](const BMI_Table& a, const BMI_Table& b) { return a.ton < b.ton; });
}

// Returns 0 both for a match in the first row and for no match, so a caller must read haveBMI, set
// by the same call, to tell them apart.
int Lesson2_2_BMI::GetIndex(int n, const std::vector<BMI_Table>& list)
{
    haveBMI = false;
    int found = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].ton == n) {
            haveBMI = true;
            found = static_cast<int>(i);
        }
    }
    return found;
}

void Lesson2_2_BMI::GotoTable()
{
    canvasMain->SetActive(false);
    canvasInput->SetActive(false);
    canvasBMI->SetActive(false);
    table->SetActive(true);
    SetTable();
}

void Lesson2_2_BMI::SetTable()
{
    stats::DestroyAll(delList);
    for (const auto& row : BMIs) {
        delList.emplace_back(stats::MakeCell(numberCell, *posTon, std::to_string(row.ton)));
        // The leaf cells are made under this row's own transform, and only the row itself is
        // listed in delList.
        engine::GameObject* leaves = stats::MakeCopy(leafRow, *posBi);
        delList.emplace_back(leaves);
        for (int leaf : *row.bi)
            stats::MakeCell(numberCell, leaves->transform(), std::to_string(leaf));
    }
}

void Lesson2_2_BMI::DeleteData()
{
    stats::DestroyAll(delList);
    BMIs.clear();
}

void Lesson2_2_BMI::Describe(engine::TypeBuilder<Lesson2_2_BMI>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_2_BMI, weight))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, tall))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, resultBMI))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, table))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, canvasInput))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, canvasBMI))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, numberCell))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, leafRow))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, BMIs))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, posTon))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, posBi))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, delList))
        .Field(VANTREL_MEMBER(Lesson2_2_BMI, haveBMI))
        .Op(VANTREL_MEMBER(Lesson2_2_BMI, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_2_BMI, ProcessBMI))
        .Op(VANTREL_MEMBER(Lesson2_2_BMI, GotoTable))
        .Op(VANTREL_MEMBER(Lesson2_2_BMI, SetTable))
        .Op(VANTREL_MEMBER(Lesson2_2_BMI, DeleteData))
        .Op(VANTREL_MEMBER(Lesson2_2_BMI, Add_BMI));
}

VANTREL_CONTENT_COMPONENT(Lesson2_2_BMI)

} // namespace vantrel
