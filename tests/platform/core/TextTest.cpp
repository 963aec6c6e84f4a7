// Number texts as the app writes them.

#include "platform/core/text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace engine;

TEST(NumberTexts, formats_as_the_app_writes_them)
{
    EXPECT_EQ(FloatText(0.0f), "0");
    EXPECT_EQ(FloatText(13.7563f), "13.7563");
    EXPECT_EQ(FloatText(-0.0f), "0");
    EXPECT_EQ(FormatFixed(16.666, 0), "17");
    EXPECT_EQ(FormatFixed(2.45, 1), "2.5");
    EXPECT_EQ(FormatGrouped(1234567), "1,234,567");
    EXPECT_EQ(FormatMinDigits(3, 2), "03");
    EXPECT_EQ(FormatMinDigits(12, 2), "12");
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(Split("1|57|x", '|'), (std::vector<std::string>{"1", "57", "x"}));
    EXPECT_EQ(Trim(" 1 "), "1");
}

TEST(NumberTexts, half_to_even_rounding_takes_halves_to_the_even_neighbour)
{
    struct Case {
        double value;
        long long rounded;
    };
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},     {3.5, 4},   {89.5, 90},  {90.5, 90}, {89.49, 89}, {90.51, 91},
        {-0.5, 0},  {-1.5, -2}, {-2.5, -2},   {-3.5, -4}, {-0.49, 0},  {-0.51, -1}, {0, 0},     {179.999, 180},
        // The float just below a half is no half.
        {0.49999997f, 0}, {2.5000002f, 3},
        // Doubles from 2^52 on are whole already.
        {4503599627370497.0, 4503599627370497LL}, {-4503599627370497.0, -4503599627370497LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    // The engine's usual rounding stays half away from zero beside it.
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
}

TEST(NumberTexts, half_to_even_rounding_is_defined_beyond_the_range_of_its_result)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    EXPECT_EQ(RoundHalfEven(inf), LLONG_MAX);
    EXPECT_EQ(RoundHalfEven(-inf), LLONG_MIN);
    EXPECT_EQ(RoundHalfEven(1e300), LLONG_MAX);
    EXPECT_EQ(RoundHalfEven(-9223372036854775808.0), LLONG_MIN);
}

TEST(RandomNumbers, a_range_up_to_the_greatest_int_includes_it_without_overflow)
{
    Random::Seed(7);
    // The upper bound one past INT_MAX, as a range of 32-bit ends with both ends included asks.
    for (int i = 0; i < 200; ++i) {
        const std::int64_t drawn = Random::Range64(INT_MAX - 1, std::int64_t{INT_MAX} + 1);
        ASSERT_TRUE(drawn == INT_MAX - 1 || drawn == INT_MAX) << drawn;
    }
    // Both ends of the whole int range, and a range of one value.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 400; ++i) {
        const std::int64_t drawn = Random::Range64(INT_MAX, std::int64_t{INT_MAX} + 1);
        ASSERT_EQ(drawn, INT_MAX);
        const std::int64_t wide = Random::Range64(std::int64_t{INT_MIN}, std::int64_t{INT_MIN} + 2);
        sawLow = sawLow || wide == INT_MIN;
        sawHigh = sawHigh || wide == std::int64_t{INT_MIN} + 1;
        ASSERT_TRUE(wide == INT_MIN || wide == std::int64_t{INT_MIN} + 1) << wide;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // The whole 64-bit range is allowed: the top value minus one as the last drawn.
    const std::int64_t top = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(Random::Range64(top - 1, top), top - 1);
    // An empty range gives its lower end, as the 32-bit form does.
    EXPECT_EQ(Random::Range64(5, 5), 5);
    EXPECT_EQ(Random::Range64(6, 2), 6);
}
