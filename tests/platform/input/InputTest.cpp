// Injected keys reach the frame that follows.

#include "platform/input/input.hpp"
#include "platform/engine/engine.hpp"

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
        // Must be set before the first frame, since Update writes through it without a check.
        std::vector<bool>* seen = nullptr;
        void Update() override { seen->push_back(Input::GetKeyDown("M")); }
    };
    engine.CreateGameObject("W")->AddComponent<KeyWatcher>()->seen = &seen;
    ASSERT_TRUE(engine.Step().ok());
    // The key is queued from a lower-case name and watched as "M", so both spellings must lead to
    // the same key. An unknown name gives an empty result, as the last check shows, and must not
    // be dereferenced.
    engine.input().QueueKeyDown(*NormalizeKeyName("m"));
    ASSERT_TRUE(engine.RunFrames(2).ok());
    // The key is never released, yet the third frame reads false: going down is an event of one
    // frame, not a held state.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(NormalizeKeyName("NoSuchKey"));
}

TEST_F(InputTest, finger_zero_drives_the_mouse_and_its_disappearance_releases_it)
{
    Engine engine;
    auto& input = engine.input();
    // One row is one frame: the touches present in it, then the state expected of mouse button 0
    // and of the pointer.
    struct Frame {
        std::vector<Touch> touches;
        bool down, held, up;
        Vec2 mouse;
    } frames[] = {
        {{{1, {5, 5}, {}, TouchPhase::Began}}, false, false, false, {0, 0}},
        {{{1, {5, 5}, {}, TouchPhase::Moved}, {0, {10, 20}, {}, TouchPhase::Began}}, true, true, false, {10, 20}},
        {{{0, {12, 20}, {2, 0}, TouchPhase::Moved}}, false, true, false, {12, 20}},
        {{{0, {12, 20}, {}, TouchPhase::Stationary}}, false, true, false, {12, 20}},
        {{}, false, false, true, {12, 20}},
        {{{0, {30, 40}, {}, TouchPhase::Moved}}, true, true, false, {30, 40}},
        {{{0, {30, 40}, {}, TouchPhase::Ended}}, false, false, true, {30, 40}},
    };
    int index = 0;
    // The rows build on each other, so their order matters. Finger 1 alone moves nothing; finger 0
    // presses even when listed second. The row without touches releases at the last position, (12,
    // 20). After that, finger 0 turning up as Moved, with no Began, still counts as a press.
    for (const auto& f : frames) {
        input.QueueTouches(f.touches);
        ASSERT_TRUE(engine.Step().ok());
        EXPECT_EQ(input.mouseDown[0], f.down) << "frame " << index;
        EXPECT_EQ(input.mouseHeld[0], f.held) << "frame " << index;
        EXPECT_EQ(input.mouseUp[0], f.up) << "frame " << index;
        EXPECT_EQ(input.mouse, f.mouse) << "frame " << index;
        ++index;
    }
    // Nothing is queued here, so the finger is missing again. Its release was already reported
    // when it ended and must not be repeated.
    ASSERT_TRUE(engine.Step().ok());
    EXPECT_FALSE(input.mouseUp[0]) << "an ended finger releases once";
}

TEST_F(InputTest, any_key_down_holds_in_the_frame_a_key_or_a_button_or_finger_zero_went_down)
{
    Engine engine;
    std::vector<bool> seen;
    class AnyWatcher : public Component {
    public:
        std::vector<bool>* seen = nullptr;
        void Update() override { seen->push_back(Input::anyKeyDown()); }
    };
    engine.CreateGameObject("W")->AddComponent<AnyWatcher>()->seen = &seen;
    auto& input = engine.input();
    ASSERT_TRUE(engine.Step().ok());                // nothing
    input.QueueKeyDown("S");
    ASSERT_TRUE(engine.RunFrames(2).ok());          // down, then held
    input.QueueKeyUp("S");
    ASSERT_TRUE(engine.Step().ok());                // released
    input.QueueMouse(1, true, {3, 3});
    ASSERT_TRUE(engine.RunFrames(2).ok());          // the right button down, then held
    input.QueueMouse(1, false, {3, 3});
    // Shares a frame with the release of button 1, so the true result of that frame comes from the
    // finger alone.
    input.QueueTouches({{0, {40, 50}, {}, TouchPhase::Began}});
    ASSERT_TRUE(engine.Step().ok());                // finger 0 presses the mouse
    // Keeps finger 0 on the screen, so the mouse is held and not pressed anew.
    input.QueueTouches({{0, {40, 50}, {}, TouchPhase::Stationary}});
    ASSERT_TRUE(engine.Step().ok());
    // Eight frames in all. The three true entries are the key, the right button and the finger
    // going down; held and released frames read false.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, true, false, true, false}));
}
