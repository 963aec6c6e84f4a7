// The calendar: a month grid for each of the 132 months from January 2017 to December 2027, paged
// with next and back, on which the pupil marks days and has their numbers added up. This component
// holds the activity's state, the month table, the navigation, the day handlers of three pages and
// the reset; its companion ScriptYear63JuneTo carries the day handlers of four more pages.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <array>
#include <string>
#include <vector>

namespace vantrel {

class ScriptYear63JtoMay;

namespace calendar {

constexpr int kFirstRow = 1;
constexpr int kLastRow = 132;

// One month of the table.
struct MonthRow {
    std::string thai;
    std::string english;
    int length = 0;
    int page = 0; // the slot of `Months63` whose weekday is that of day 1 (3 to 9)
    std::array<std::string, 3> labels; // the texts of the page's day cells 29, 30 and 31
};

// Row `m` (1 to 132) of the month table.
const MonthRow& MonthTable(int m);

// A month page's day handlers: their names, the marker list they show and the marker offset.
struct DayPage {
    const char* prefix;     // "M" makes M1 to M31
    const char* lateprefix; // the prefix of days 30 and 31 when it differs ("May"), else null
    std::vector<engine::Ref<engine::GameObject>> ScriptYear63JtoMay::*markers;
    int offset;
    bool alsoFebruary; // days 1 to 29 also toggle their IMGDAY2 entries
};

// Registers a page's handlers of days 1 to 31 on a component type, each named after the page's
// prefix and its day ("M1" to "M31"; "F1" to "F29", then "May30" and "May31"); `toggle` runs the
// handler of a day on the component.
template <typename T, typename Toggle>
void DayHandlers(engine::TypeBuilder<T>& t, const DayPage& page, Toggle toggle)
{
    constexpr int kLastDay = 31;
    constexpr int kFirstLateDay = 30;
    auto handler = [&page, toggle](T& self, int day) { toggle(self, page, day); };
    if (page.lateprefix) {
        t.OpRange(page.prefix, 1, kFirstLateDay - 1, handler);
        t.OpRange(page.lateprefix, kFirstLateDay, kLastDay, handler);
    } else {
        t.OpRange(page.prefix, 1, kLastDay, handler);
    }
}

} // namespace calendar

class ScriptYear63JtoMay : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScriptYear63JtoMay>& t);

    VANTREL_RESET_REQUEST(ScriptYear63JtoMay, Recalendar7, 9);

    std::vector<engine::Ref<engine::GameObject>> IMGDAY;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY2;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY3;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY4;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY5;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY6;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY8;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY9;
    std::vector<engine::Ref<engine::GameObject>> IMGDAY10;
    std::vector<int> Days;
    std::vector<bool> checkClickj;
    int ResetDay = 0;
    int ResultDay = 0;
    engine::Ref<engine::Text> ResultAllDays;
    int Month = 1;
    std::vector<engine::Ref<engine::GameObject>> Months63;
    engine::Ref<engine::Text> MonthTh;
    engine::Ref<engine::Text> MonthEng;
    engine::Ref<engine::Text> btn29March, btn30March, btn31MarchAndNovember;
    engine::Ref<engine::Text> btn29SeptemberAndDecember, btn30SeptemberAndDecember, btn31SeptemberAndDecember;
    engine::Ref<engine::Text> btn29June63AndFeb64, btn30June63AndFeb64, btn31June63AndFeb64;
    engine::Ref<engine::Text> btn29oct, btn30oct, btn31oct63AndApril64;
    engine::Ref<engine::Text> btn29Jan63AndSep64, btn30Jan63AndSep64, btn31Jan63AndSep64;
    engine::Ref<engine::Text> btn29May, btn30May, btn31MayAndApril;
    engine::Ref<engine::Text> btn29Aug, btn30Aug, btn31Aug63AndApril64;
    engine::Ref<engine::Text> btn29AprilToFeb, btn30AprilToFeb, btn31AprilToFeb;

    void Start() override;
    void Update() override;

    void Month63();
    void CloseIMGDAY();
    void ResetDays();
    void NextMonths();
    void BackMonths();
    void Resetcalendar();
    void SumDays();

    // The one rule of every day handler of every page.
    void ToggleDay(const calendar::DayPage& page, int day);

private:
    void ShowRow(int m);
    std::array<engine::Ref<engine::Text>*, 3> Labels(int page);
};

} // namespace vantrel
