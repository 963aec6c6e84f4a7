/*
 * Shows one month at a time on seven shared page objects, one for each weekday that day 1 can fall
 * on. A marked day is recorded in three places that must agree: its marker's visibility,
 * checkClickj and Days. Captions, page and late-day labels come from a table computed once. Next,
 * back and reset clear the marks before a month is drawn, the day handlers go through ToggleDay,
 * which depends on Month, and the total changes only when SumDays or a reset of the days runs.
 */
#include "activities/calendar/ScriptYear63JtoMay.hpp"

#include "activities/ActivityBase.hpp"
#include "platform/bundle/policy.hpp"

#include <chrono>

namespace vantrel {

using activity::SetShown;
using activity::Slot;

namespace calendar {

namespace {

const char* const kEnglishNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
const char* const kThaiNames[12] = {"มกราคม", "กุมภาพันธ์", "มีนาคม",  "เมษายน",   "พฤษภาคม",   "มิถุนายน",
                                    "กรกฎาคม", "สิงหาคม",   "กันยายน", "ตุลาคม", "พฤศจิกายน", "ธันวาคม"};

// The captions as the content was first written: six rows of 2018 carry a leading space of one kind
// or another, and July 2018 is spelt with a different letter.
struct IrregularCaption {
    int row;
    const char* thai; // the whole caption, or null for the rule's caption with `prefix` in front
    const char* prefix;
};
// Row 13 is January 2018, so its caption is a no-break space followed by the regular text. Row 19
// replaces the whole caption, leading space included.
const IrregularCaption kIrregular[] = {
    {13, nullptr, "\u00A0"}, {14, nullptr, "\u00A0"}, {15, nullptr, "\u00A0"},
    {16, nullptr, " "},      {17, nullptr, " "},      {18, nullptr, " "},
    {19, " กรกฏาคม ๒๕๖๑", nullptr},
};

// The slot of the page whose day 1 falls on each weekday, Sunday first.
constexpr int kPageOfWeekday[7] = {3, 6, 8, 4, 9, 5, 7};

// Thai digits are U+0E50 to U+0E59, in UTF-8 the bytes E0 B9 and then 90 to 99, so each decimal
// digit is added to 0x90: 2560 becomes ๒๕๖๐. The value must not be negative, as a minus sign would
// be converted like a digit.
std::string ThaiDigits(int value)
{
    std::string out;
    for (char c : std::to_string(value)) {
        out += "\xE0\xB9";
        out += static_cast<char>(0x90 + (c - '0'));
    }
    return out;
}

// The number of days of a month of the Gregorian calendar, leap years included.
int MonthLength(std::chrono::year_month month)
{
    return static_cast<int>(static_cast<unsigned>((month / std::chrono::last).day()));
}

// The weekday of the month's first day, 0 for Sunday.
int FirstWeekday(std::chrono::year_month month)
{
    return static_cast<int>(std::chrono::weekday(std::chrono::sys_days(month / 1)).c_encoding());
}

std::vector<MonthRow> BuildTable()
{
    std::vector<MonthRow> rows;
    for (int m = kFirstRow; m <= kLastRow; ++m) {
        // Row 19 gives 18 % 12 + 1 = 7 and 2017 + 18 / 12 = 2018, July 2018. Taking 1 off first
        // keeps row 12, December, in 2017.
        const int month = (m - 1) % 12 + 1;
        const int year = 2017 + (m - 1) / 12;
        MonthRow row;
        row.english = std::string(kEnglishNames[month - 1]) + " " + std::to_string(year);
        // Thai captions count years in the Buddhist Era, 543 ahead.
        row.thai = std::string(kThaiNames[month - 1]) + " " + ThaiDigits(year + 543);
        // Has to follow the regular caption, because a prefix is put in front of it.
        for (const auto& irregular : kIrregular)
            if (irregular.row == m)
                row.thai = irregular.thai ? std::string(irregular.thai) : irregular.prefix + row.thai;
        const std::chrono::year_month calendarMonth{std::chrono::year(year),
                                                    std::chrono::month(static_cast<unsigned>(month))};
        row.length = MonthLength(calendarMonth);
        // February 2017 starts on a Wednesday, weekday 3, so it goes on slot 4.
        row.page = kPageOfWeekday[FirstWeekday(calendarMonth)];
        // Days the month lacks get an empty text: 28 days leave all three blank, 30 days give
        // "29", "30" and a blank.
        for (int i = 0; i < 3; ++i)
            row.labels[i] = row.length >= 29 + i ? std::to_string(29 + i) : "";
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

const MonthRow& MonthTable(int m)
{
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid.
    static const std::vector<MonthRow> rows = BuildTable();
    if (m < kFirstRow || m > kLastRow)
        throw std::out_of_range("no month row " + std::to_string(m));
    return rows[m - 1];
}

} // namespace calendar

namespace {

// The day handlers of this component's pages; "January&July" is never shown, so its J handlers
// are never reached, yet the scene binds them like the others.
const calendar::DayPage kOwnPages[] = {
    {"M", nullptr, &ScriptYear63JtoMay::IMGDAY3, 0, false},
    {"A", nullptr, &ScriptYear63JtoMay::IMGDAY4, 2, false},
    {"F", "May", &ScriptYear63JtoMay::IMGDAY5, 5, true},
    {"J", nullptr, &ScriptYear63JtoMay::IMGDAY, 2, false},
};

// The marker lists by slot, with the number of entries that the clearing hides.
struct MarkerList {
    std::vector<engine::Ref<engine::GameObject>> ScriptYear63JtoMay::*list;
    size_t count;
};
const MarkerList kMarkerLists[] = {
    {&ScriptYear63JtoMay::IMGDAY, 42},  {&ScriptYear63JtoMay::IMGDAY2, 42}, {&ScriptYear63JtoMay::IMGDAY3, 43},
    {&ScriptYear63JtoMay::IMGDAY4, 42}, {&ScriptYear63JtoMay::IMGDAY5, 43}, {&ScriptYear63JtoMay::IMGDAY6, 43},
    {&ScriptYear63JtoMay::IMGDAY8, 42}, {&ScriptYear63JtoMay::IMGDAY9, 43}, {&ScriptYear63JtoMay::IMGDAY10, 42},
};

// Indexed by slot of Months63. A page serves the months that start on its weekday, so its name is
// not the month on display: January 2017 appears on "March".
const char* const kPageNames[10] = {"January&July", "January&July", "February", "March",     "April",
                                    "May",          "June",         "August",   "September", "October"};

// The per-day lists are indexed by the day number itself and their loops include 0, so they need
// 32 entries.
constexpr int kDays = 31;

} // namespace

void ScriptYear63JtoMay::Start()
{
    activity::DropResetRequest(Recalendar7);
    Month = 1;
    Month63();
    CloseIMGDAY();
    MonthTh->text = "มกราคม ๒๕๖๐";
    MonthEng->text = "January 2017";
}

void ScriptYear63JtoMay::Update()
{
    activity::PollResetRequest(Recalendar7, [this] { Resetcalendar(); });
}

void ScriptYear63JtoMay::Month63()
{
    // Find sees only active objects, so all ten lookups come before the first page is hidden;
    // calling this again later would miss the hidden pages.
    for (size_t slot = 0; slot < 10; ++slot)
        Slot(Months63, slot) = engine::GameObject::Find(kPageNames[slot]);
    SetShown(Months63, 1, false);
    SetShown(Months63, 2, false);
    // January 2017 starts on a Sunday, which is slot 3.
    SetShown(Months63, 3, true);
    for (size_t slot = 4; slot <= 9; ++slot)
        SetShown(Months63, slot, false);
}

void ScriptYear63JtoMay::CloseIMGDAY()
{
    // Slot returns the proxy of vector<bool> here, not a copied bool, so the assignment reaches
    // the stored bit.
    for (size_t d = 0; d <= kDays; ++d)
        Slot(checkClickj, d) = false;
    // Each list needs at least its count of set entries; a short one throws here, and the markers
    // after it stay as they were.
    for (const auto& markers : kMarkerLists)
        for (size_t i = 0; i < markers.count; ++i)
            SetShown(this->*markers.list, i, false);
}

// Days is cleared together with the marks, or a later SumDays would count days that no longer look
// marked. The text shows ResetDay, while ResultDay keeps the last sum until SumDays runs again.
void ScriptYear63JtoMay::ResetDays()
{
    CloseIMGDAY();
    for (size_t d = 0; d <= kDays; ++d)
        Slot(Days, d) = 0;
    ResultAllDays->text = std::to_string(ResetDay);
}

// The marks are cleared even when there is no next month: from row 132, Month becomes 133, fails
// the test and is set back to 132 without a redraw.
void ScriptYear63JtoMay::NextMonths()
{
    ResetDays();
    ++Month;
    if (Month <= calendar::kLastRow)
        ShowRow(Month);
    else
        Month = calendar::kLastRow;
}

// At row 1, Month drops to 0 and is set back to 1, again with the marks already gone.
void ScriptYear63JtoMay::BackMonths()
{
    ResetDays();
    --Month;
    if (Month >= calendar::kFirstRow)
        ShowRow(Month);
    else
        Month = calendar::kFirstRow;
}

void ScriptYear63JtoMay::Resetcalendar()
{
    Month = 1;
    ResetDays();
    ShowRow(1);
    // Lowered last: if a step above throws, the request stays raised for the next Update.
    activity::DropResetRequest(Recalendar7);
}

// A marked day holds its own number and an unmarked one 0, so marking 3, 10 and 31 gives 44.
void ScriptYear63JtoMay::SumDays()
{
    int sum = 0;
    for (size_t d = 0; d <= kDays; ++d)
        sum += Slot(Days, d);
    ResultDay = sum;
    ResultAllDays->text = std::to_string(ResultDay);
}

// The choice goes by page slot, whatever months the field names mention. The pointers lead to the
// component's own fields, so the caller writes the texts in place. Slots 3 to 9 are exactly the
// values that kPageOfWeekday can give.
std::array<engine::Ref<engine::Text>*, 3> ScriptYear63JtoMay::Labels(int page)
{
    switch (page) {
    case 3: return {&btn29March, &btn30March, &btn31MarchAndNovember};
    case 4: return {&btn29AprilToFeb, &btn30AprilToFeb, &btn31AprilToFeb};
    case 5: return {&btn29May, &btn30May, &btn31MayAndApril};
    case 6: return {&btn29June63AndFeb64, &btn30June63AndFeb64, &btn31June63AndFeb64};
    case 7: return {&btn29Aug, &btn30Aug, &btn31Aug63AndApril64};
    case 8: return {&btn29SeptemberAndDecember, &btn30SeptemberAndDecember, &btn31SeptemberAndDecember};
    case 9: return {&btn29oct, &btn30oct, &btn31oct63AndApril64};
    default: throw std::out_of_range("no month page in slot " + std::to_string(page));
    }
}

// Leaves Month alone: the caller must already have set it to the same row, since ToggleDay checks
// days against Month.
void ScriptYear63JtoMay::ShowRow(int m)
{
    const calendar::MonthRow& row = calendar::MonthTable(m);
    MonthTh->text = row.thai;
    MonthEng->text = row.english;
    for (int slot = 1; slot <= 9; ++slot)
        SetShown(Months63, slot, slot == row.page);
    const auto labels = Labels(row.page);
    // Months of different lengths share a page, so blanks must be written too, or an earlier
    // month's "31" would remain.
    for (size_t i = 0; i < 3; ++i)
        (*labels[i])->text = row.labels[i];
}

void ScriptYear63JtoMay::ToggleDay(const calendar::DayPage& page, int day)
{
    // In February 2017, with 28 days, pressing 29 does nothing; in February 2020, row 38, 29 is
    // accepted and 30 is not. Earlier days skip the table.
    if (day >= 29 && calendar::MonthTable(Month).length < day)
        return;
    // Slot checks the index here, which keeps the unchecked write to checkClickj below in range.
    const bool selected = !Slot(checkClickj, day);
    if (page.alsoFebruary && day <= 29)
        SetShown(IMGDAY2, day + 5, selected);
    // The offset turns a day into its list entry: day 31 of page "F", offset 5, is IMGDAY5[36].
    // The records below change only once the marker has been set without an error.
    SetShown(this->*page.markers, day + page.offset, selected);
    Slot(Days, day) = selected ? day : 0;
    checkClickj[day] = selected;
}

void ScriptYear63JtoMay::Describe(engine::TypeBuilder<ScriptYear63JtoMay>& t)
{
    using S = ScriptYear63JtoMay;
    t.Field(VANTREL_MEMBER(S, IMGDAY))
        .Field(VANTREL_MEMBER(S, IMGDAY2))
        .Field(VANTREL_MEMBER(S, IMGDAY3))
        .Field(VANTREL_MEMBER(S, IMGDAY4))
        .Field(VANTREL_MEMBER(S, IMGDAY5))
        .Field(VANTREL_MEMBER(S, IMGDAY6))
        .Field(VANTREL_MEMBER(S, IMGDAY8))
        .Field(VANTREL_MEMBER(S, IMGDAY9))
        .Field(VANTREL_MEMBER(S, IMGDAY10))
        .Field(VANTREL_MEMBER(S, Days))
        .Field(VANTREL_MEMBER(S, checkClickj))
        .Field(VANTREL_MEMBER(S, ResetDay))
        .Field(VANTREL_MEMBER(S, ResultDay))
        .Field(VANTREL_MEMBER(S, ResultAllDays))
        .Field(VANTREL_MEMBER(S, Month))
        .Field(VANTREL_MEMBER(S, Months63))
        .Field(VANTREL_MEMBER(S, MonthTh))
        .Field(VANTREL_MEMBER(S, MonthEng))
        .Field(VANTREL_MEMBER(S, btn29March))
        .Field(VANTREL_MEMBER(S, btn30March))
        .Field(VANTREL_MEMBER(S, btn31MarchAndNovember))
        .Field(VANTREL_MEMBER(S, btn29SeptemberAndDecember))
        .Field(VANTREL_MEMBER(S, btn30SeptemberAndDecember))
        .Field(VANTREL_MEMBER(S, btn31SeptemberAndDecember))
        .Field(VANTREL_MEMBER(S, btn29June63AndFeb64))
        .Field(VANTREL_MEMBER(S, btn30June63AndFeb64))
        .Field(VANTREL_MEMBER(S, btn31June63AndFeb64))
        .Field(VANTREL_MEMBER(S, btn29oct))
        .Field(VANTREL_MEMBER(S, btn30oct))
        .Field(VANTREL_MEMBER(S, btn31oct63AndApril64))
        .Field(VANTREL_MEMBER(S, btn29Jan63AndSep64))
        .Field(VANTREL_MEMBER(S, btn30Jan63AndSep64))
        .Field(VANTREL_MEMBER(S, btn31Jan63AndSep64))
        .Field(VANTREL_MEMBER(S, btn29May))
        .Field(VANTREL_MEMBER(S, btn30May))
        .Field(VANTREL_MEMBER(S, btn31MayAndApril))
        .Field(VANTREL_MEMBER(S, btn29Aug))
        .Field(VANTREL_MEMBER(S, btn30Aug))
        .Field(VANTREL_MEMBER(S, btn31Aug63AndApril64))
        .Field(VANTREL_MEMBER(S, btn29AprilToFeb))
        .Field(VANTREL_MEMBER(S, btn30AprilToFeb))
        .Field(VANTREL_MEMBER(S, btn31AprilToFeb))
        .Op(VANTREL_MEMBER(S, ResetDays))
        .Op(VANTREL_MEMBER(S, NextMonths))
        .Op(VANTREL_MEMBER(S, BackMonths))
        .Op(VANTREL_MEMBER(S, Resetcalendar))
        .Op(VANTREL_MEMBER(S, SumDays));
    // The loop variable must stay a reference into the static array: DayHandlers captures it by
    // reference, so a copy made for each pass would be gone when a handler runs.
    for (const calendar::DayPage& page : kOwnPages)
        calendar::DayHandlers(t, page, [](S& self, const calendar::DayPage& p, int day) { self.ToggleDay(p, day); });
}

VANTREL_CONTENT_COMPONENT(ScriptYear63JtoMay)

} // namespace vantrel
