// The calendar: the 132 rows of the month table shown by paging, the clearing of the selection,
// the day handlers of both components, the sum and the reset requested by the AR screen's close.
#include "activities/calendar/ScriptYear63JtoMay.hpp"
#include "activities/calendar/ScriptYear63JuneTo.hpp"

#include "../support/ActivityFixture.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace testing_support::scene;
using vantrel::ScriptYear63JtoMay;

namespace {

// Slots 0 and 1 name the same page, as the component's Months63 entries 0 and 1 must hold the same
// object. The slots do not follow the month on show: a page is chosen by the weekday of day 1, so
// January 2017, which starts on a Sunday, uses slot 3, "March".
const char* const kPages[10] = {"January&July", "January&July", "February", "March",     "April",
                                "May",          "June",         "August",   "September", "October"};

// A list's markers are numbered 0 to size - 1, so size must exceed the highest day plus offset
// looked up in it: day 31 at offset 5 needs marker 36.
struct MarkerList {
    const char* field;
    int size;
};
const MarkerList kLists[] = {{"IMGDAY", 42},  {"IMGDAY2", 42}, {"IMGDAY3", 43}, {"IMGDAY4", 42}, {"IMGDAY5", 43},
                             {"IMGDAY6", 43}, {"IMGDAY8", 42}, {"IMGDAY9", 43}, {"IMGDAY10", 42}};

// The day labels 29, 30, 31 of the pages of slots 3 to 9.
const char* const kLabels[7][3] = {
    {"btn29March", "btn30March", "btn31MarchAndNovember"},
    {"btn29AprilToFeb", "btn30AprilToFeb", "btn31AprilToFeb"},
    {"btn29May", "btn30May", "btn31MayAndApril"},
    {"btn29June63AndFeb64", "btn30June63AndFeb64", "btn31June63AndFeb64"},
    {"btn29Aug", "btn30Aug", "btn31Aug63AndApril64"},
    {"btn29SeptemberAndDecember", "btn30SeptemberAndDecember", "btn31SeptemberAndDecember"},
    {"btn29oct", "btn30oct", "btn31oct63AndApril64"},
};

// The calendar's content: both components on one object, the captions, the result, the pages, the
// day labels 29 to 31 of each page and the marker lists.
Node CalendarContent()
{
    // ResetDay is the value the result text shows after a clear. 99 differs both from an empty
    // sum, "0", and from the sums used in these tests, so a clear and a sum cannot be confused.
    // Days and checkClickj have 32 entries because they are indexed by the day itself, 1 to 31.
    Component main("ScriptYear63JtoMay");
    main.Set("ResetDay", 99)
        .Set("ResultAllDays", "Calendar/Result")
        .Set("MonthTh", "Calendar/Th")
        .Set("MonthEng", "Calendar/Eng")
        .Set("Months63", Repeat(nullptr, 10))
        .Set("Days", Repeat(0, 32))
        .Set("checkClickj", Repeat(false, 32));
    Node calendar = Object("Calendar");
    // The text "start" shows whether the component has written the result yet; the labels get
    // "scene" for the same reason.
    calendar.Children({Object("Th").With(Component("Text")), Object("Eng").With(Component("Text")),
                       Object("Result").With(Component("Text").Set("text", "start"))});
    Node pages = Object("Pages");
    // Starts at slot 1 because slot 0 repeats its name, and starting at 0 would create that page
    // twice.
    for (int slot = 1; slot < 10; ++slot)
        pages.Child(Object(kPages[slot]));
    calendar.Child(pages);
    Node labels = Object("Labels");
    for (const auto& page : kLabels)
        for (const char* label : page) {
            main.Set(label, std::string("Calendar/Labels/") + label);
            labels.Child(Object(label).With(Component("Text").Set("text", "scene")));
        }
    calendar.Child(labels);
    for (const auto& list : kLists) {
        const std::string field = list.field;
        // The paths and the children below must cover the same range, 0 to size - 1, so that each
        // reference finds its marker.
        main.Set(field, Paths("Calendar/" + field + "/", 0, list.size - 1));
        calendar.Child(Object(field).Children(Numbered("", 0, list.size - 1)));
    }
    // The second component gets no fields here. Its handlers are checked through the first one's
    // Days, checkClickj and marker lists.
    return calendar.With(main).With(Component("ScriptYear63JuneTo"));
}

// The month table as the calendar must show it, worked out here apart from the component: day 1
// of January 2017 was a Sunday and each month moves the weekday on by its length.
struct ExpectedRow {
    std::string thai, english;
    // The page is a slot of kPages, from 3 to 9, and not a month number.
    int length, page;
};

// Row r of the calendar is at index r - 1. Eleven years of twelve months give the 132 rows.
std::vector<ExpectedRow> ExpectedTable()
{
    const char* english[] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
    const char* thai[] = {"มกราคม", "กุมภาพันธ์", "มีนาคม",  "เมษายน",   "พฤษภาคม",   "มิถุนายน",
                          "กรกฎาคม", "สิงหาคม",   "กันยายน", "ตุลาคม", "พฤศจิกายน", "ธันวาคม"};
    const char* thaiDigits[] = {"๐", "๑", "๒", "๓", "๔", "๕", "๖", "๗", "๘", "๙"};
    // Indexed by the weekday of day 1. January 2017 has weekday 0 and slot 3; its 31 days move the
    // weekday to (0 + 31) % 7 = 3, a Wednesday, so February 2017 is on slot 4.
    const int pageOfWeekday[7] = {3, 6, 8, 4, 9, 5, 7}; // Sunday first
    std::vector<ExpectedRow> rows;
    int weekday = 0;
    for (int year = 2017; year <= 2027; ++year)
        for (int month = 1; month <= 12; ++month) {
            // Division by 4 is enough for 2017 to 2027, where 2020 and 2024 are the leap years.
            int length = month == 2 ? (year % 4 == 0 ? 29 : 28)
                                    : (month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31);
            // The Thai caption counts years in the Buddhist era, 543 ahead: 2017 becomes 2560. A
            // Thai digit takes several bytes in UTF-8, so the digits are strings and not single
            // chars.
            std::string be;
            for (char c : std::to_string(year + 543))
                be += thaiDigits[c - '0'];
            rows.push_back({std::string(thai[month - 1]) + " " + be, std::string(english[month - 1]) + " " +
                                std::to_string(year), length, pageOfWeekday[weekday]});
            weekday = (weekday + length) % 7;
        }
    // The captions must match byte for byte, including their leading space: a no-break space on
    // rows 13 to 15, an ordinary one on rows 16 to 18.
    for (int row : {13, 14, 15})
        rows[row - 1].thai = "\u00A0" + rows[row - 1].thai;
    for (int row : {16, 17, 18})
        rows[row - 1].thai = " " + rows[row - 1].thai;
    // Index 18 is row 19, July 2018. Its whole caption is replaced because its fourth letter is
    // U+0E0F, where the other July rows have U+0E0E.
    rows[18].thai = " \u0E01\u0E23\u0E01\u0E0F\u0E32\u0E04\u0E21 ๒๕๖๑";
    return rows;
}

class CalendarTest : public testing_support::ActivityTest {
protected:
    // Called by each test rather than during set-up, so that a test can raise a static request
    // before the component exists.
    void Start() { Open(Objects({CalendarContent()})); }
    ScriptYear63JtoMay& Cal() { return *On<ScriptYear63JtoMay>("Calendar"); }
    bool MarkerShown(const std::string& list, int i) { return Shown("Calendar/" + list + "/" + std::to_string(i)); }
    int ShownMarkers()
    {
        int n = 0;
        for (const auto& list : kLists)
            for (int i = 0; i < list.size; ++i)
                n += MarkerShown(list.field, i);
        return n;
    }
    // The one page of slots 1 to 9 on show, or -1 when not exactly one is.
    int ShownPage()
    {
        int shown = -1, count = 0;
        // No weekday leads to slots 1 and 2, so they are left out of the search; if either is on
        // show the result is -1, even with one proper page visible.
        for (int slot = 3; slot < 10; ++slot)
            if (Shown(std::string("Calendar/Pages/") + kPages[slot])) {
                shown = slot;
                ++count;
            }
        bool neverShown = !Shown("Calendar/Pages/January&July") && !Shown("Calendar/Pages/February");
        return count == 1 && neverShown ? shown : -1;
    }
    std::string Label(const char* name) { return On<engine::Text>(std::string("Calendar/Labels/") + name)->text; }
    // A day handler or a button's operation, on whichever of the two components has it.
    void Call(const std::string& op) { ActivityTest::Call("Calendar", op); }
    // The row must lie within 1 to 132. Paging stops at both ends, so a target beyond them would
    // loop forever. Each page turned also clears the selection.
    void GoTo(int row)
    {
        while (Cal().Month < row)
            Cal().NextMonths();
        while (Cal().Month > row)
            Cal().BackMonths();
    }
    std::string Result() { return Cal().ResultAllDays->text; }
};

} // namespace

TEST_F(CalendarTest, the_start_shows_january_2017_on_the_sunday_page_and_writes_no_day_label)
{
    ScriptYear63JtoMay::Recalendar7 = true; // raised before the first start: dropped
    Start();
    EXPECT_FALSE(ScriptYear63JtoMay::Recalendar7);
    EXPECT_EQ(Cal().Month, 1);
    EXPECT_EQ(Cal().MonthTh->text, "มกราคม ๒๕๖๐");
    EXPECT_EQ(Cal().MonthEng->text, "January 2017");
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(Cal().Months63[0].Get(), Cal().Months63[1].Get());
    for (const auto& page : kLabels)
        for (const char* label : page)
            EXPECT_EQ(Label(label), "scene") << label;
    EXPECT_EQ(Result(), "start");
    EXPECT_EQ(ShownMarkers(), 0);
    Frames(2);
    EXPECT_EQ(Cal().Month, 1);
}

TEST_F(CalendarTest, paging_shows_all_132_rows_with_their_captions_page_and_day_labels)
{
    Start();
    const auto table = ExpectedTable();
    auto check = [&](int row) {
        const ExpectedRow& e = table[row - 1];
        EXPECT_EQ(Cal().Month, row);
        EXPECT_EQ(Cal().MonthTh->text, e.thai) << "row " << row;
        EXPECT_EQ(Cal().MonthEng->text, e.english) << "row " << row;
        // An assertion, not an expectation, because the page indexes kLabels next: a ShownPage of
        // -1 would not match, and the lambda returns before using it. The remaining rows are still
        // checked.
        ASSERT_EQ(ShownPage(), e.page) << "row " << row;
        const auto& labels = kLabels[e.page - 3];
        // Label i stands for day 29 + i and is blank when the month is too short: a 30-day month
        // gives "29", "30" and "".
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Label(labels[i]), e.length >= 29 + i ? std::to_string(29 + i) : "") << "row " << row;
        EXPECT_EQ(vantrel::calendar::MonthTable(row).length, e.length);
    };
    // Row 1 is left to the way back, since the start leaves the labels at "scene" and check(1)
    // would fail here.
    for (int row = 2; row <= 132; ++row) {
        Cal().NextMonths();
        check(row);
    }
    // Next on the last row and back on the first only clear the selection.
    Call("O3");
    Cal().NextMonths();
    check(132);
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_EQ(Result(), "99");
    for (int row = 131; row >= 1; --row) {
        Cal().BackMonths();
        check(row);
    }
    Call("M3");
    Cal().SumDays();
    EXPECT_EQ(Result(), "3");
    Cal().BackMonths();
    EXPECT_EQ(Cal().Month, 1);
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_EQ(Cal().Days[3], 0);
    EXPECT_EQ(Result(), "99");
    // Clearing resets the text and the days but leaves the last computed sum in ResultDay.
    EXPECT_EQ(Cal().ResultDay, 3);

    // The table's named rows.
    EXPECT_EQ(table[18].thai, " กรกฏาคม ๒๕๖๑");
    EXPECT_EQ(table[131].thai, "ธันวาคม ๒๕๗๐");
    // Indices are one below the row numbers, so table[37] is row 38.
    EXPECT_EQ(table[37].page, 7);  // February 2020, Saturday
    EXPECT_EQ(table[85].page, 9);  // February 2024, Thursday
    EXPECT_EQ(table[64].page, 3);  // May 2022, Sunday
}

TEST_F(CalendarTest, every_day_handler_toggles_its_marker_at_its_pages_offset_and_its_day)
{
    struct Case {
        const char* prefix;
        const char* list;
        int offset;
    } cases[] = {{"M", "IMGDAY3", 0}, {"A", "IMGDAY4", 2}, {"F", "IMGDAY5", 5}, {"June", "IMGDAY6", 0},
                 {"Ag", "IMGDAY8", 5}, {"Sep", "IMGDAY9", 2}, {"O", "IMGDAY10", 2}, {"J", "IMGDAY", 2}};
    Start(); // January 2017: 31 days, so every handler goes on
    for (const auto& c : cases)
        for (int day = 1; day <= 31; ++day) {
            // The F family ends at day 29; days 30 and 31 of the same marker list belong to
            // handlers named May30 and May31.
            const std::string prefix = std::string(c.prefix) == "F" && day >= 30 ? "May" : c.prefix;
            Call(prefix + std::to_string(day));
            EXPECT_TRUE(MarkerShown(c.list, day + c.offset)) << prefix << day;
            // F1 to F29 light two markers at the same index: F10 shows marker 15 in both IMGDAY5
            // and IMGDAY2. May30 and May31 light only the one in IMGDAY5.
            const bool february = std::string(c.prefix) == "F" && day <= 29;
            EXPECT_EQ(MarkerShown("IMGDAY2", day + 5), february) << prefix << day;
            EXPECT_EQ(ShownMarkers(), february ? 2 : 1) << prefix << day;
            EXPECT_EQ(Cal().Days[day], day);
            EXPECT_TRUE(Cal().checkClickj[day]);
            // The second call undoes the first, so the marker counts of the next day start from
            // zero.
            Call(prefix + std::to_string(day));
            EXPECT_EQ(ShownMarkers(), 0) << prefix << day;
            EXPECT_EQ(Cal().Days[day], 0);
            EXPECT_FALSE(Cal().checkClickj[day]);
        }
}

TEST_F(CalendarTest, days_29_to_31_toggle_only_within_the_length_of_the_month_on_show)
{
    struct Case {
        int row;
        // The rows are February 2017 (28 days), February 2020 and 2024 (29), May 2022 (31) and
        // April 2017 (30). The limit comes from the month on show, so handlers of three different
        // pages must all obey it.
        std::array<bool, 3> toggles; // days 29, 30, 31
    } cases[] = {{2, {false, false, false}}, {38, {true, false, false}}, {86, {true, false, false}},
                 {65, {true, true, true}},   {4, {true, true, false}}};
    Start();
    for (const auto& c : cases) {
        GoTo(c.row);
        for (int i = 0; i < 3; ++i) {
            const int day = 29 + i;
            for (const char* prefix : {"M", "Ag", "O"}) {
                Call(prefix + std::to_string(day));
                EXPECT_EQ(Cal().Days[day], c.toggles[i] ? day : 0) << "row " << c.row << " " << prefix << day;
                // The families share one Days entry per day, so the day is switched off again
                // before the next prefix is tried.
                if (c.toggles[i])
                    Call(prefix + std::to_string(day));
            }
        }
        EXPECT_EQ(ShownMarkers(), 0) << "row " << c.row;
    }
}

TEST_F(CalendarTest, the_sum_counts_the_selected_days_only_when_pressed)
{
    Start();
    Call("M1");
    Call("M15");
    Call("M31");
    EXPECT_EQ(Result(), "start");
    Cal().SumDays();
    // 1 + 15 + 31 = 47; adding day 7 below gives 54, and dropping it returns to 47.
    EXPECT_EQ(Result(), "47");
    EXPECT_EQ(Cal().ResultDay, 47);
    Call("M7");
    Cal().SumDays();
    EXPECT_EQ(Result(), "54");
    Call("M7");
    Cal().SumDays();
    EXPECT_EQ(Result(), "47");
    Cal().NextMonths();
    EXPECT_EQ(Result(), "99");
    EXPECT_EQ(ShownMarkers(), 0);
    // A sum over no days is 0, so the 99 shown after a clear is display only and never enters the
    // total.
    Cal().SumDays();
    EXPECT_EQ(Result(), "0");
}

TEST_F(CalendarTest, the_hubs_close_takes_the_calendar_back_to_january_2017_on_its_next_frame)
{
    Start();
    GoTo(70);
    Call("Sep4");
    ScriptYear63JtoMay::Recalendar7 = true;
    // Raising the flag changes nothing by itself; the component acts on it in its next frame.
    EXPECT_EQ(Cal().Month, 70);
    Frames(1);
    EXPECT_FALSE(ScriptYear63JtoMay::Recalendar7);
    EXPECT_EQ(Cal().Month, 1);
    EXPECT_EQ(Cal().MonthTh->text, "มกราคม ๒๕๖๐");
    EXPECT_EQ(Cal().MonthEng->text, "January 2017");
    EXPECT_EQ(ShownPage(), 3);
    // Unlike the first start, the reset does write the day labels, and January's 31 days fill all
    // three.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Label(kLabels[0][i]), std::to_string(29 + i));
    EXPECT_EQ(ShownMarkers(), 0);
    EXPECT_EQ(Cal().Days[4], 0);
    EXPECT_EQ(Result(), "99");
}

TEST_F(CalendarTest, each_component_carries_exactly_the_day_handlers_of_its_pages)
{
    Start();
    auto names = [](const engine::Component& c) {
        std::set<std::string> out;
        for (const auto& op : c.typeInfo()->ops)
            out.insert(op.name);
        return out;
    };
    auto days = [](const std::string& prefix, int first, int last) {
        std::set<std::string> out;
        for (int d = first; d <= last; ++d)
            out.insert(prefix + std::to_string(d));
        return out;
    };
    // The operations that are not day handlers. Comparing whole sets catches a missing name as
    // well as an extra one, so a new operation on either component must be added here.
    std::set<std::string> own = {"ResetDays", "NextMonths", "BackMonths", "Resetcalendar", "SumDays"};
    for (const auto& family : {days("M", 1, 31), days("A", 1, 31), days("F", 1, 29), days("May", 30, 31),
                               days("J", 1, 31)})
        own.insert(family.begin(), family.end());
    std::set<std::string> companion;
    for (const auto& family : {days("June", 1, 31), days("Ag", 1, 31), days("Sep", 1, 31), days("O", 1, 31)})
        companion.insert(family.begin(), family.end());
    EXPECT_EQ(names(Cal()), own);
    EXPECT_EQ(names(*Cal().GetComponent<vantrel::ScriptYear63JuneTo>()), companion);
}
