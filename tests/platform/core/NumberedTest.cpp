// Numbered families of scene objects found by name into the content's arrays.
#include "platform/core/numbered.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/ui.hpp"

#include "CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

class NumberedTest : public CoreTest {
protected:
    // "Zone (1)" to "Zone (n)" under one parent, with a text each.
    void Family(const std::string& stem, int count)
    {
        for (int k = 1; k <= count; ++k)
            engine.CreateGameObject(stem + " (" + std::to_string(k) + ")")->AddComponent<Text>()->text =
                std::to_string(k);
    }
    static std::vector<std::string> Names(const std::vector<Ref<GameObject>>& slots)
    {
        std::vector<std::string> names;
        for (const auto& slot : slots)
            names.push_back(slot ? slot->name : "none");
        return names;
    }
    Engine engine;
};

} // namespace

TEST_F(NumberedTest, members_are_named_with_their_number_in_brackets_after_one_space)
{
    EXPECT_EQ(NumberedName("Answer", 7), "Answer (7)");
    EXPECT_EQ(NumberedName("plus1", 240), "plus1 (240)");
    EXPECT_EQ(NumberedName("Delete", 1), "Delete (1)");
}

TEST_F(NumberedTest, a_family_fills_slots_from_zero_or_by_number_with_slot_zero_holding_the_first_again)
{
    Family("Answer", 3);
    std::vector<Ref<GameObject>> fromZero(4);
    FindNumbered(fromZero, "Answer", 1, 3, NumberedSlots::FromZero);
    EXPECT_EQ(Names(fromZero), (std::vector<std::string>{"Answer (1)", "Answer (2)", "Answer (3)", "none"}));

    std::vector<Ref<GameObject>> byNumber(4);
    FindNumbered(byNumber, "Answer", 1, 3, NumberedSlots::ByNumber);
    EXPECT_EQ(Names(byNumber), (std::vector<std::string>{"Answer (1)", "Answer (1)", "Answer (2)", "Answer (3)"}));

    // The component form takes the first component of the type on each member.
    std::vector<Ref<Text>> texts(3);
    FindNumbered(texts, "Answer", 1, 3, NumberedSlots::FromZero);
    ASSERT_TRUE(texts[2]);
    EXPECT_EQ(texts[2]->text, "3");
}

TEST_F(NumberedTest, a_missing_or_hidden_member_leaves_its_slot_empty_and_a_short_array_stops_at_its_end)
{
    Family("Zone", 4);
    GameObject::Find("Zone (2)")->SetActive(false);
    std::vector<Ref<GameObject>> slots(3);
    slots[1] = GameObject::Find("Zone (4)"); // overwritten with none: the slot is filled, not kept
    // Zone (5) does not exist; slot 3 lies past the end of the array.
    EXPECT_THROW(FindNumbered(slots, "Zone", 1, 5, NumberedSlots::FromZero), std::out_of_range);
    EXPECT_EQ(Names(slots), (std::vector<std::string>{"Zone (1)", "none", "Zone (3)"}));
    EXPECT_EQ(slots.size(), 3u) << "the content's array is never resized";

    std::vector<Ref<Text>> texts(2);
    FindNumbered(texts, "Nothing", 1, 2, NumberedSlots::FromZero);
    EXPECT_FALSE(texts[0]);
    EXPECT_FALSE(texts[1]);
}
