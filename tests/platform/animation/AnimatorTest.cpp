/*
 * Drives an Animator through a small state machine and checks which state it is in, how far that
 * state has run and which triggers are still set. Each test enters a state with Play, sets
 * parameters and then runs 0.1 s frames; transitions are decided in those frames, not in the
 * setters. The clips last 1 s, so at speed 1 ten frames make one pass and normalised time reads as
 * seconds.
 */
#include "platform/animation/animator.hpp"

#include "AnimationTestSupport.hpp"

#include <gtest/gtest.h>

using namespace engine;
using animation_test::AnimationFixture;
using animation_test::Clip;
using animation_test::Controller;

namespace {

// Intro plays once and goes to Idle at its end; Idle loops. The integer "State" and the triggers
// "ChangeState" and "Standby" drive the rest, as the media managers' controllers do.
const char* kMachine = R"({
    "parameters": [{"name": "State", "type": "int"}, {"name": "ChangeState", "type": "trigger"},
                   {"name": "Standby", "type": "trigger"}],
    "states": [{"name": "Intro", "clip": "intro.anim"}, {"name": "Idle", "clip": "idle.anim"},
               {"name": "Menu", "clip": "intro.anim"}, {"name": "Stand"}],
    "transitions": [
        {"from": "Intro", "to": "Idle", "exitTime": 1.0},
        {"from": "*", "to": "Menu", "conditions": [{"parameter": "ChangeState", "mode": "if"},
                                                   {"parameter": "State", "mode": "equals", "value": 1}]},
        {"from": "Idle", "to": "Stand", "conditions": [{"parameter": "State", "mode": "greater", "value": 2}]},
        {"from": "Idle", "to": "Intro", "conditions": [{"parameter": "State", "mode": "less", "value": 0}]},
        {"from": "Menu", "to": "Idle", "conditions": [{"parameter": "ChangeState", "mode": "if"},
                                                      {"parameter": "State", "mode": "notEqual", "value": 1}]},
        {"from": "Idle", "to": "Intro", "exitTime": 0.5, "conditions": [{"parameter": "Standby", "mode": "if"}]}]})";

class AnimatorTest : public AnimationFixture {
protected:
    // Both clips last 1 s and only idle loops. Menu shares Intro's clip, and Stand has none.
    AnimatorTest()
    {
        animator = model->AddComponent<Animator>();
        animator->controller = Controller(kMachine, {{"intro.anim", Clip(R"({"length": 1})", "intro")},
                                                     {"idle.anim", Clip(R"({"length": 1, "wrapMode": "loop"})", "idle")}});
    }

    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TransitionsFollowTheirConditionsAndConsumeTheTriggersTheyTest)
{
    // One row: the state to start in, the value of "State", whether ChangeState is set, the frames
    // to run, then the expected state and whether the trigger is still set.
    struct Case {
        const char* name;
        const char* start;
        int state;
        bool changeState;
        int frames;
        const char* expected;
        bool changeStateAfter;
    };
    // In the second row the any-state transition finds its trigger but not State 1, so it is not
    // taken and the trigger stays set. In the "not equal" row State 0 rules out that transition as
    // well, which leaves Menu to Idle. With State 1 in Menu, the any-state transition enters Menu
    // again and uses up the trigger.
    const Case cases[] = {
        {"a trigger with its integer takes the any-state transition", "Idle", 1, true, 1, "Menu", false},
        {"a trigger without its integer stays set", "Idle", 0, true, 1, "Idle", true},
        {"greater than the value", "Idle", 3, false, 1, "Stand", false},
        {"equal is not greater", "Idle", 2, false, 1, "Idle", false},
        {"less than the value", "Idle", -1, false, 1, "Intro", false},
        {"not equal with a trigger", "Menu", 0, true, 1, "Idle", false},
        {"any-state transitions are tried first and may re-enter the state", "Menu", 1, true, 1, "Menu", false},
        {"an exit time of 1 is not reached a frame early", "Intro", 0, false, 9, "Intro", false},
        {"an exit time of 1 is taken in the frame that reaches the end", "Intro", 0, false, 10, "Idle", false},
    };
    for (const auto& c : cases) {
        // The rows share one animator, and the second leaves its trigger set. Rebind clears that
        // and also puts the state time back to zero, which Play alone would not do for the current
        // state.
        animator->Rebind();
        animator->Play(c.start);
        animator->SetInteger("State", c.state);
        if (c.changeState)
            animator->SetTrigger("ChangeState");
        Frames(c.frames);
        EXPECT_EQ(animator->currentStateName(), c.expected) << c.name;
        EXPECT_EQ(animator->GetTrigger("ChangeState"), c.changeStateAfter) << c.name;
    }
}

TEST_F(AnimatorTest, AtMostOneTransitionIsTakenInAFrame)
{
    // Starts at 0.95, so one frame passes Intro's exit time of 1.0. State 3 already meets the
    // condition from Idle to Stand, yet that step has to wait for the next frame.
    animator->Play("Intro", 0, 0.95f);
    animator->SetInteger("State", 3);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The 0.05 s by which the frame overshot the exit time is not carried into the new state.
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Stand");
}

TEST_F(AnimatorTest, ATriggerWaitsForTheTransitionThatTakesIt)
{
    animator->Play("Idle");
    animator->SetTrigger("ChangeState");
    // ChangeState is tested together with State 1, but State is still 0, so the trigger outlasts
    // these frames.
    Frames(3);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->GetTrigger("ChangeState"));
    animator->SetInteger("State", 1);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Menu");
    EXPECT_FALSE(animator->GetTrigger("ChangeState"));
    // Reset clears a trigger that nothing took.
    animator->SetTrigger("Standby");
    animator->ResetTrigger("Standby");
    EXPECT_FALSE(animator->GetTrigger("Standby"));
}

TEST_F(AnimatorTest, ALoopingStateReachesAnExitTimeBelowOneInEveryPass)
{
    animator->Play("Idle");
    animator->SetTrigger("Standby");
    Frames(4);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "normalised time 0.4 has not reached the exit time";
    // The fifth frame brings the time to 0.5, the exit time, and the waiting trigger is used up.
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_FALSE(animator->GetTrigger("Standby"));

    // Set after this pass's exit time, the trigger waits for the next pass's.
    animator->Play("Idle");
    // Seven frames reach 0.7, past the exit point at 0.5. Seven more reach 1.4, and only the next
    // one crosses 1.5, the same point in the second pass.
    Frames(7);
    animator->SetTrigger("Standby");
    Frames(7);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->normalizedTime(), 1.4, 1e-9);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Intro");
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateWithParametersAtTheirDefaults)
{
    animator->Play("Idle");
    animator->SetInteger("State", 2);
    animator->SetTrigger("ChangeState");
    // State 2 is neither 1 nor above 2, so Idle is kept and the trigger stays set. State, time and
    // parameters thus all differ from their defaults when Rebind is called.
    Frames(3);
    animator->Rebind();
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_DOUBLE_EQ(animator->stateTime(), 0);
    EXPECT_EQ(animator->GetInteger("State"), 0);
    EXPECT_FALSE(animator->GetTrigger("ChangeState"));
}

TEST_F(AnimatorTest, PlayByNameEntersTheStateButDoesNotRestartTheCurrentOne)
{
    animator->Play("Idle");
    Frames(3);
    EXPECT_NEAR(animator->stateTime(), 0.3, 1e-9);
    // Without a start time, Play on the current state changes nothing; the call below passes one
    // and jumps to it.
    animator->Play("Idle");
    EXPECT_NEAR(animator->stateTime(), 0.3, 1e-9);
    animator->Play("Idle", 0, 0.5f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5, 1e-9);
    // An unknown state is logged and the current one kept.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(log.Contains("Animator.Play on 'Model': no state 'Nowhere'"));
    animator->Play("Stand", 3, 0);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "only the base layer exists";
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsStateTimeAndTriggers)
{
    Frames(3);
    animator->SetEnabled(false);
    // Parameters can still be set while the animator is disabled, but no transition looks at them
    // until a frame runs after it is enabled again.
    animator->SetInteger("State", 1);
    animator->SetTrigger("ChangeState");
    Frames(20);
    EXPECT_EQ(animator->currentStateName(), "Intro");
    EXPECT_NEAR(animator->stateTime(), 0.3, 1e-9);
    EXPECT_TRUE(animator->GetTrigger("ChangeState"));
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Menu");
}

TEST_F(AnimatorTest, UnknownParametersChangeNothingAndLogOneWarning)
{
    animator->SetInteger("Speed", 3);
    // "State" exists, but as an integer, so it cannot be set as a trigger and its value stays 0.
    animator->SetTrigger("State");
    EXPECT_EQ(log.Count("Animator.SetInteger on 'Model': parameter 'Speed' does not exist"), 1u);
    EXPECT_EQ(log.Count("Animator.SetTrigger on 'Model': parameter 'State' does not exist as a trigger"), 1u);
    EXPECT_EQ(animator->GetInteger("State"), 0);
    // Without a controller a setter only logs, and the state name is empty.
    Animator* bare = engine_.CreateGameObject("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Go");
    EXPECT_TRUE(log.Contains("Animator.SetTrigger on 'Bare': the animator has no controller"));
    EXPECT_EQ(bare->currentStateName(), "");
}

TEST_F(AnimationFixture, StateAndAnimatorSpeedsScaleTheClockAndOnlyLoopingStatesPassTheirEnd)
{
    // The clip gives no wrap mode; the "loop" entry of each state decides whether time passes the
    // end.
    auto second = Clip(R"({"length": 1})", "second");
    auto controller = Controller(R"({"states": [
        {"name": "Once", "clip": "second.anim", "loop": false}, {"name": "Loop", "clip": "second.anim", "loop": true},
        {"name": "Fast", "clip": "second.anim", "loop": true, "speed": 2}, {"name": "Empty"}]})",
                                 {{"second.anim", second}});
    struct Case {
        const char* state;
        float animatorSpeed;
        int frames;
        double normalized;
    };
    // Normalised time is frames * 0.1 * state speed * animator speed, for a length of 1 s. Fast at
    // 0.5 gives 5 * 0.1 * 2 * 0.5 = 0.5. Once would reach 1.5 but is held at 1.0. Empty has no
    // clip and still counts as 1 s long.
    const Case cases[] = {{"Once", 1, 15, 1.0}, {"Loop", 1, 15, 1.5}, {"Fast", 1, 5, 1.0},
                          {"Fast", 0.5f, 5, 0.5}, {"Once", 0, 5, 0.0}, {"Empty", 1, 5, 0.5}};
    for (const auto& c : cases) {
        Animator* animator = engine_.CreateGameObject(c.state)->AddComponent<Animator>();
        animator->controller = controller;
        animator->speed = c.animatorSpeed;
        animator->Play(c.state);
        Frames(c.frames);
        EXPECT_NEAR(animator->normalizedTime(), c.normalized, 1e-9) << c.state << " at speed " << c.animatorSpeed;
        // All the animators live in one engine, so a finished one is switched off and stands still
        // during the later rows.
        animator->SetEnabled(false);
    }
}

} // namespace
