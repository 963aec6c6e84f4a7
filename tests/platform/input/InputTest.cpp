// Injected keys reach the frame that follows.

#include "platform/input/input.hpp"
#include "platform/core/engine.hpp"

#include "../core/CoreDoubles.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace core_doubles;

namespace {

using InputTest = CoreTest;

} // namespace

TEST_F(InputTest, an_injected_key_goes_down_in_exactly_the_next_frame)
{
    Engine engine;
    std::vector<bool> seen;
    class KeyWatcher : public Component {
    public:
        std::vector<bool>* seen = nullptr;
        void Update() override { seen->push_back(Input::GetKeyDown("M")); }
    };
    engine.CreateGameObject("W")->AddComponent<KeyWatcher>()->seen = &seen;
    ASSERT_TRUE(engine.Step().ok());
    engine.input().QueueKeyDown(*NormalizeKeyName("m"));
    ASSERT_TRUE(engine.RunFrames(2).ok());
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(NormalizeKeyName("NoSuchKey"));
}
