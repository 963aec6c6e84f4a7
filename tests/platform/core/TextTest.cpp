// Number texts as the app writes them.

#include "platform/core/text.hpp"

#include <gtest/gtest.h>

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
