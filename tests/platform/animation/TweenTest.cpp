// Tweens of a UI object's anchored position: the curve over the duration, the end reached exactly,
// a zero duration, stopping, a hidden or destroyed target, and two tweens of one object.
#include "platform/animation/players.hpp"
#include "platform/animation/tween.hpp"
#include "platform/engine/engine.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class TweenTest : public testing::Test {
protected:
    TweenTest()
    {
        target = engine.CreateGameObject("Walker");
        target->transform().isRect = true;
    }
    Vec2 At() const { return target->transform().anchoredPosition(); }
    void Frames(int n) { ASSERT_TRUE(engine.RunFrames(n).ok()); }

    Engine engine{EngineOptions{.frameTime = 0.5}};
    GameObject* target = nullptr;
};

} // namespace

TEST_F(TweenTest, the_default_curve_starts_fast_and_reaches_the_end_exactly_at_the_duration)
{
    target->transform().SetAnchoredPosition({10, 0});
    TweenAnchoredPosition(target->transform(), {120, -40}, 5.5f);
    EXPECT_EQ(At(), (Vec2{10, 0}));
    // Quadratic out: k = t (2 - t) of the share of time gone.
    struct Point {
        int frames; // 0.5 s each, counted from the start
        float k;
    } points[] = {{1, 0.17355372f}, {2, 0.33057851f}, {5, 0.70247934f}, {10, 0.99173553f}, {11, 1}};
    int run = 0;
    for (const auto& p : points) {
        Frames(p.frames - run);
        run = p.frames;
        EXPECT_NEAR(At().x, 10 + 110 * p.k, 1e-3) << p.frames;
        EXPECT_NEAR(At().y, -40 * p.k, 1e-3) << p.frames;
    }
    EXPECT_EQ(engine.animation().tweens().running(), 0u);
    Frames(2);
    EXPECT_EQ(At(), (Vec2{120, -40}));
}

TEST_F(TweenTest, a_zero_duration_sets_the_end_at_once_and_leaves_no_tween)
{
    EXPECT_EQ(TweenAnchoredPosition(target->transform(), {7, 8}, 0), 0u);
    EXPECT_EQ(At(), (Vec2{7, 8}));
    EXPECT_EQ(engine.animation().tweens().running(), 0u);
}

TEST_F(TweenTest, a_stopped_tween_leaves_the_object_where_it_was_and_a_hidden_one_keeps_moving)
{
    const TweenId moving = TweenAnchoredPosition(target->transform(), {100, 0}, 2);
    target->SetActive(false);
    Frames(2);
    EXPECT_NEAR(At().x, 75, 1e-3);
    KillTween(moving);
    EXPECT_FALSE(engine.animation().tweens().Running(moving));
    Frames(4);
    EXPECT_NEAR(At().x, 75, 1e-3);
    KillTween(moving); // stopping it again changes nothing
}

TEST_F(TweenTest, the_later_of_two_tweens_writes_last_and_a_destroyed_target_ends_its_tween)
{
    TweenAnchoredPosition(target->transform(), {100, 0}, 1);
    TweenAnchoredPosition(target->transform(), {0, 0}, 0);
    Frames(1);
    // The running tween overwrites the move made at once.
    EXPECT_NEAR(At().x, 75, 1e-3);
    engine.Destroy(target);
    Frames(1);
    EXPECT_EQ(engine.animation().tweens().running(), 0u);
}
