// Statics registered where they are declared: read by name, put back to their start values by one
// reset, and reset requests raised in the places their declarations give.
#include "platform/core/statics.hpp"

#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A scoreboard whose statics start away from their types' defaults, so that a reset to a default
// value would be seen.
struct Board {
    inline static int score = 7;
    inline static float speed = 1.5f;
    inline static std::string title = "start";
    inline static std::optional<std::string> next;
    inline static Ref<GameObject> target;
    // No text for it: it is reset but cannot be read.
    inline static std::vector<int> marks{1, 2};
};
VANTREL_STATIC(Board, score)
VANTREL_STATIC(Board, speed)
VANTREL_STATIC(Board, title)
VANTREL_STATIC(Board, next)
VANTREL_STATIC(Board, target)
VANTREL_STATIC(Board, marks)
// A second registration line of the same static, as every further file including a header makes.
VANTREL_STATIC(Board, score)

// Declared out of their order, and two of them in the same place.
struct Hand {
    VANTREL_RESET_REQUEST(Hand, swept, 2);
};
struct Dial {
    VANTREL_RESET_REQUEST(Dial, turned, 2);
};
struct Needle {
    VANTREL_RESET_REQUEST(Needle, moved, 1);
};

} // namespace

TEST(Statics, read_as_text_by_their_names_and_a_static_without_text_is_not_read)
{
    ResetStatics();
    Engine engine;
    Board::target = engine.CreateGameObject("Target", &engine.CreateGameObject("Shelf")->transform());
    Board::next = "Menu";
    EXPECT_EQ(ReadStatic("Board.score"), "7");
    EXPECT_EQ(ReadStatic("Board.speed"), "1.5");
    EXPECT_EQ(ReadStatic("Board.title"), "start");
    EXPECT_EQ(ReadStatic("Board.next"), "Menu");
    EXPECT_EQ(ReadStatic("Board.target"), "Shelf/Target");
    EXPECT_EQ(ReadStatic("Board.marks"), std::nullopt);
    EXPECT_EQ(ReadStatic("Board.nothing"), std::nullopt);
    std::vector<std::string> names = StaticNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Board.score"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Board.marks"), 1);
    ResetStatics();
}

TEST(Statics, one_reset_puts_every_registered_static_back_to_its_value_at_start)
{
    Engine engine;
    Board::score = 0;
    Board::speed = -3;
    Board::title.clear();
    Board::next = "Menu";
    Board::target = engine.CreateGameObject("Target");
    Board::marks = {9};
    Hand::swept = Dial::turned = Needle::moved = true;

    ResetStatics();

    EXPECT_EQ(Board::score, 7);
    EXPECT_EQ(Board::speed, 1.5f);
    EXPECT_EQ(Board::title, "start");
    EXPECT_EQ(Board::next, std::nullopt);
    EXPECT_EQ(Board::target.Get(), nullptr);
    EXPECT_EQ(Board::marks, (std::vector<int>{1, 2}));
    EXPECT_FALSE(Hand::swept || Dial::turned || Needle::moved);
}

TEST(Statics, reset_requests_are_raised_lowest_place_first_and_equal_places_in_name_order)
{
    ResetStatics();
    EXPECT_EQ(ResetRequestNames(), (std::vector<std::string>{"Needle.moved", "Dial.turned", "Hand.swept"}));
    EXPECT_EQ(ReadStatic("Dial.turned"), "false");
    RaiseResetRequests();
    EXPECT_TRUE(Needle::moved && Dial::turned && Hand::swept);
    EXPECT_EQ(ReadStatic("Dial.turned"), "true");
    // A raise changes only the flags: the other statics keep their values.
    EXPECT_EQ(Board::score, 7);
    ResetStatics();
}
