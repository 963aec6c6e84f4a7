// The body-mass index and random numbers games: the index in single precision with one decimal, the
// stem-and-leaf table built from that text, the drawn numbers, and bad input refused.
#include "activities/lessons/Lesson2_2_BMI.hpp"
#include "activities/lessons/Lesson2_4_Random.hpp"

#include "../support/ActivityFixture.hpp"

#include "platform/core/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support::scene;
using vantrel::Lesson2_2_BMI;
using vantrel::Lesson2_4_Random;

namespace {

Node Input(const std::string& name) { return Object(name).With(Component("InputField")); }
Node Cell() { return Object("Cell").With(Component("Text")); }

// The index game: input and result screens in the main canvas, the table with its stem column and
// leaf rows, and the two hidden templates.
Node BmiContent()
{
    // The component reaches its parts by path, so an object renamed below must be renamed here
    // too. The two templates sit under an inactive parent, which keeps them out of sight while the
    // table is filled with copies.
    return Object("BMI")
        .With(Component("Lesson2_2_BMI")
                  .Set("weight", "BMI/Main/Input/Weight")
                  .Set("tall", "BMI/Main/Input/Tall")
                  .Set("resultBMI", "BMI/Main/Result/Value")
                  .Set("canvasMain", "BMI/Main")
                  .Set("canvasInput", "BMI/Main/Input")
                  .Set("canvasBMI", "BMI/Main/Result")
                  .Set("table", "BMI/Table")
                  .Set("posTon", "BMI/Table/Stems")
                  .Set("posBi", "BMI/Table/Leaves")
                  .Set("numberCell", "BMI/Templates/Cell")
                  .Set("leafRow", "BMI/Templates/Row"))
        .Children({
            Object("Main").Children({Object("Input").Children({Input("Weight"), Input("Tall")}),
                                     Object("Result").Child(Object("Value").With(Component("Text")))}),
            Object("Table").Children({Object("Stems"), Object("Leaves")}),
            Object("Templates").Inactive().Children({Cell(), Object("Row")}),
        });
}

class BmiTest : public testing_support::ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Open(Objects({BmiContent()}));
    }
    Lesson2_2_BMI& Game() { return *On<Lesson2_2_BMI>("BMI"); }
    // Goes through the input fields and the game's own operation, as a pupil would. No frame is
    // run, so the checks that follow see what ProcessBMI does at once.
    void Enter(const std::string& weight, const std::string& tall)
    {
        On<engine::InputField>("BMI/Main/Input/Weight")->SetText(weight);
        On<engine::InputField>("BMI/Main/Input/Tall")->SetText(tall);
        Call("BMI", "ProcessBMI");
    }
    // The rows as "stem | leaf leaf", from the collected data.
    std::vector<std::string> Rows()
    {
        // Each row holds the stem in ton and its leaves behind the pointer bi. An index of 19.5 is
        // read back as "19 | 5".
        std::vector<std::string> rows;
        for (const auto& row : Game().BMIs) {
            std::string text = std::to_string(row.ton) + " |";
            for (int leaf : *row.bi)
                text += " " + std::to_string(leaf);
            rows.push_back(text);
        }
        return rows;
    }
    // The rows as the table shows them: the stem cells beside the leaf rows, in order.
    std::vector<std::string> ShownRows()
    {
        engine::Transform& stems = At("BMI/Table/Stems")->transform();
        engine::Transform& leaves = At("BMI/Table/Leaves")->transform();
        std::vector<std::string> rows;
        // An EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
        // value. The loop below therefore tests both counts, so a mismatch is reported without
        // reading past the shorter side.
        EXPECT_EQ(stems.childCount(), leaves.childCount());
        for (int i = 0; i < stems.childCount() && i < leaves.childCount(); ++i) {
            std::string text = stems.GetChild(i)->gameObject().GetComponent<engine::Text>()->text + " |";
            engine::Transform* row = leaves.GetChild(i);
            for (int k = 0; k < row->childCount(); ++k)
                text += " " + row->GetChild(k)->gameObject().GetComponent<engine::Text>()->text;
            rows.push_back(text);
        }
        return rows;
    }
};

TEST_F(BmiTest, the_index_is_a_single_precision_float_shown_with_one_decimal_half_away_from_zero)
{
    // A height of 100 cm makes the index equal to the weight, which gives direct control over the
    // rounding: 19.25 must become 19.3, where rounding half to even would give 19.2. The last case
    // shows that outer spaces and a plus sign are accepted: 60 / 2.25 is 26.67.
    struct Case {
        const char *weight, *tall, *shown;
    } cases[] = {
        {"50", "160", "19.5"},   // 19.53...
        {"19.96", "100", "20.0"},// reaches the next whole number
        {"54.4", "160", "21.3"}, // exactly 21.25 in single precision (21.2499... in double)
        {"45", "120", "31.2"},   // 31.249998 in single precision (31.25 in double)
        {"19.25", "100", "19.3"},
        {" 60 ", "+150", "26.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weight) + " kg, " + c.tall + " cm");
        // The case before has left the result screen up, so the input screen is brought back
        // first.
        Call("BMI", "Prepare");
        Enter(c.weight, c.tall);
        EXPECT_EQ(Game().resultBMI->text, c.shown);
        EXPECT_TRUE(Shown("BMI/Main/Result"));
        EXPECT_FALSE(Shown("BMI/Main/Input"));
    }
}

TEST_F(BmiTest, the_table_is_built_from_the_one_decimal_text_with_stems_ascending_and_leaves_sorted)
{
    Enter("50", "160");    // 19.5
    Enter("19.96", "100"); // 20.0: stem 20, leaf 0
    // 19.96 must be filed by its shown text "20.0". Cutting the raw value apart would give stem 19
    // and leaf 9.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"19 | 5", "20 | 0"}));

    Call("BMI", "DeleteData");
    // The weights come in neither rising nor falling order, so both the stems and the leaves of
    // stem 21 have to be sorted.
    for (const char* weight : {"21.3", "19.5", "21.1"})
        Enter(weight, "100");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"19 | 5", "21 | 1 3"}));
    // An index that occurs twice keeps both leaves, since a stem-and-leaf table counts every
    // measurement.
    Enter("19.5", "100");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"19 | 5 5", "21 | 1 3"}));

    Call("BMI", "GotoTable");
    Frames(1);
    EXPECT_TRUE(Shown("BMI/Table"));
    EXPECT_FALSE(Shown("BMI/Main"));
    // ShownRows reads the cells on screen while Rows reads the collected data, so the same
    // expected text checks that the table reproduces the data.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"19 | 5 5", "21 | 1 3"}));
    // A second table replaces the first rather than adding to it.
    Call("BMI", "GotoTable");
    Frames(1);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"19 | 5 5", "21 | 1 3"}));
    EXPECT_FALSE(Shown("BMI/Templates/Cell"));
}

TEST_F(BmiTest, deleting_the_data_empties_the_table_and_showing_the_game_again_keeps_the_data)
{
    Enter("50", "160");
    // Hiding and showing the game returns it to the input screen. The second entry below then
    // yields two leaves, which proves that the first one was kept.
    At("BMI")->SetActive(false);
    At("BMI")->SetActive(true);
    EXPECT_TRUE(Shown("BMI/Main/Input"));
    EXPECT_FALSE(Shown("BMI/Main/Result"));
    EXPECT_FALSE(Shown("BMI/Table"));
    Enter("50", "160");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"19 | 5 5"}));

    Call("BMI", "GotoTable");
    Frames(1);
    Call("BMI", "DeleteData");
    Call("BMI", "GotoTable");
    Frames(1);
    EXPECT_TRUE(ShownRows().empty());
    // ShownRows stops at the shorter side, so the leaf rows are counted separately to show that
    // none is left over.
    EXPECT_EQ(At("BMI/Table/Leaves")->transform().childCount(), 0);
}

TEST_F(BmiTest, an_empty_input_is_ignored_silently)
{
    // Created before the entries so that it can catch whatever they log. An empty field counts as
    // not yet filled in and must leave no line, unlike the unreadable texts of the next test.
    engine::MemoryLogSink log;
    Enter("", "160");
    Enter("50", "");
    EXPECT_TRUE(Game().BMIs.empty());
    EXPECT_TRUE(Shown("BMI/Main/Input"));
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(BmiTest, input_that_gives_no_index_to_collect_does_nothing_with_one_log_line)
{
    // Some cases are unreadable, such as the decimal comma, the hexadecimal text and the inner
    // space. Others can be read but give no usable index: a height of 0 leads to infinity or, with
    // weight 0, to no number at all, and 1e39 is beyond the range of a float. A weight of 1e30 at
    // 1 cm gives 1e34, which is finite but far too large for a 32-bit whole-number stem.
    struct Case {
        const char *weight, *tall;
    } cases[] = {
        {"abc", "160"}, {"50", "1,60"}, {"50", "0"},    {"0", "0"},     {"inf", "160"}, {"50", "nan"},
        {"1e39", "160"}, {"-50", "160"}, {"1e30", "1"}, {"50", "0x10"}, {"5 0", "160"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weight) + " kg, " + c.tall + " cm");
        // A new sink for each case makes the single expected line belong to that case.
        engine::MemoryLogSink log;
        Enter(c.weight, c.tall);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_TRUE(Game().BMIs.empty());
        // No case succeeds, so the result text still has its initial empty value in every round.
        EXPECT_EQ(Game().resultBMI->text, "");
        EXPECT_TRUE(Shown("BMI/Main/Input"));
        EXPECT_FALSE(Shown("BMI/Main/Result"));
    }
}

// The random numbers game: the slider, the two bounds and the table of drawn numbers.
Node RandomContent()
{
    // The slider's maximum allows up to 100000 numbers. As in the index game, the cell template
    // lies under an inactive parent and the component finds its parts by path.
    return Object("Random")
        .With(Component("Lesson2_4_Random")
                  .Set("length", "Random/Main/Input/Length")
                  .Set("min", "Random/Main/Input/Min")
                  .Set("max", "Random/Main/Input/Max")
                  .Set("lengthText", "Random/Main/Input/LengthText")
                  .Set("canvasMain", "Random/Main")
                  .Set("canvasInput", "Random/Main/Input")
                  .Set("table", "Random/Table")
                  .Set("posTon", "Random/Table/Numbers")
                  .Set("numberCell", "Random/Templates/Cell"))
        .Children({
            Object("Main").Child(Object("Input").Children(
                {Object("Length").With(Component("Slider").Set("maxValue", 100000).Set("wholeNumbers", true)),
                 Input("Min"), Input("Max"), Object("LengthText").With(Component("Text"))})),
            Object("Table").Child(Object("Numbers")),
            Object("Templates").Inactive().Child(Cell()),
        });
}

class RandomTest : public testing_support::ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Open(Objects({RandomContent()}));
    }
    Lesson2_4_Random& Game() { return *On<Lesson2_4_Random>("Random"); }
    void Draw(float count, const std::string& min, const std::string& max)
    {
        // Written straight to the value, which skips the slider's rounding to whole numbers. That
        // is how a later test can hand the game a count of 2.5.
        Game().length->value = count;
        On<engine::InputField>("Random/Main/Input/Min")->SetText(min);
        On<engine::InputField>("Random/Main/Input/Max")->SetText(max);
        Call("Random", "ProcessRandom");
        Frames(1);
    }
    // Reads the cells in child order, so a comparison with a list also checks the order in which
    // the numbers were drawn.
    std::vector<std::string> Cells()
    {
        std::vector<std::string> texts;
        engine::Transform& numbers = At("Random/Table/Numbers")->transform();
        for (int i = 0; i < numbers.childCount(); ++i)
            texts.push_back(numbers.GetChild(i)->gameObject().GetComponent<engine::Text>()->text);
        return texts;
    }
};

TEST_F(RandomTest, the_slider_count_of_numbers_is_drawn_from_the_range_in_drawing_order)
{
    // The generator is shared, so the same seed set again below repeats the sequence. This holds
    // as long as the game takes nothing else from the generator before its numbers.
    engine::Random::Seed(42);
    Draw(10, "1", "6");
    // The same draws: ten of the generator's integers from 1 up to but not including 7.
    engine::Random::Seed(42);
    std::vector<std::string> expected;
    // The upper bound of Range is exclusive, so the pupil's range of 1 to 6 becomes Range(1, 7).
    for (int i = 0; i < 10; ++i)
        expected.push_back(std::to_string(engine::Random::Range(1, 7)));
    EXPECT_EQ(Cells(), expected);
    for (int n : Game().RandomNumber) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 6);
    }
    EXPECT_TRUE(Shown("Random/Table"));
    EXPECT_FALSE(Shown("Random/Main"));
    // Called by hand because the count was set directly and not by moving the slider.
    Call("Random", "SetLengthText");
    EXPECT_EQ(Game().lengthText->text, "10 ตัว");

    // A new draw replaces the numbers.
    Draw(3, "5", "5");
    // Equal bounds are a valid range with a single possible number, and the ten cells of the first
    // draw must be gone.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"5", "5", "5"}));
}

TEST_F(RandomTest, numbers_and_the_read_out_are_written_with_thousands_separators)
{
    // Equal bounds fix the outcome, so the exact text can be checked without a seed. The minus
    // sign must not upset the grouping: -1234567 is written as -1,234,567.
    Draw(2, "-1234567", "-1234567");
    EXPECT_EQ(Cells(), (std::vector<std::string>{"-1,234,567", "-1,234,567"}));
    Game().length->value = 12345;
    Call("Random", "SetLengthText");
    EXPECT_EQ(Game().lengthText->text, "12,345 ตัว");
}

TEST_F(RandomTest, a_slider_between_whole_numbers_draws_up_to_the_next_one)
{
    Draw(2.5f, "1", "2");
    // The count is rounded up: 2.5 gives three numbers, not two.
    EXPECT_EQ(Game().RandomNumber.size(), 3u);
    Draw(0, "1", "2");
    // A count of 0 is accepted and yields an empty table, which also clears the three numbers of
    // the draw before.
    EXPECT_TRUE(Cells().empty());
}

TEST_F(RandomTest, bounds_that_are_no_range_do_nothing_with_one_log_line_and_keep_the_last_numbers)
{
    // Two sevens serve as a marker. Every refused draw below asks for four numbers, so any change
    // to the stored list would show.
    Draw(2, "7", "7");
    // The successful draw has opened the table. Prepare returns to the input screen, where the
    // refused draws are expected to stay.
    Call("Random", "Prepare");
    // The bounds must be plain whole numbers, so "6.0" and "1e3" are refused although their values
    // are whole. "7" to "3" is in the wrong order, and the last two cases lie outside the 32-bit
    // range, -2147483649 by just one.
    struct Case {
        const char *min, *max;
    } cases[] = {
        {"a", "6"},          {"1.5", "6"},  {"1", "6.0"}, {"1", "1e3"},         {"7", "3"},
        {"1", "99999999999"}, {"-2147483649", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " to " + c.max);
        engine::MemoryLogSink log;
        Draw(4, c.min, c.max);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Game().RandomNumber, (std::vector<int>{7, 7}));
        EXPECT_TRUE(Shown("Random/Main/Input"));
        EXPECT_FALSE(Shown("Random/Table"));
    }
    // The whole 32-bit range can be drawn, its largest number included as the top.
    Draw(1, "-2147483648", "2147483646");
    EXPECT_EQ(Game().RandomNumber.size(), 1u);
    // With an exclusive upper bound the range would have to end at 2147483648, which does not fit
    // in a 32-bit int. The largest number must still be drawn when it is both bounds.
    Draw(3, "2147483647", "2147483647");
    EXPECT_EQ(Game().RandomNumber, (std::vector<int>{2147483647, 2147483647, 2147483647}));
    EXPECT_EQ(Cells(), (std::vector<std::string>{"2,147,483,647", "2,147,483,647", "2,147,483,647"}));
}

TEST_F(RandomTest, deleting_the_data_empties_the_numbers_and_the_table)
{
    Draw(3, "1", "9");
    Call("Random", "DeleteData");
    // The cells are counted after a frame has run, as they are after each draw.
    Frames(1);
    EXPECT_TRUE(Game().RandomNumber.empty());
    EXPECT_TRUE(Cells().empty());
}

} // namespace
