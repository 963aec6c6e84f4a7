/*
 * Plays clips with timed events on the object "Model" and compares what its receivers wrote into
 * the shared Calls() record. The parameterised tests run once with an Animator and once with a
 * legacy Animation, while the others use the one player they are about. Each entry ends with the
 * clock value of the frame that fired it, which is where that frame's 0.1 s sweep begins, not the
 * event's own time. An event at 0.25 s is therefore recorded at 0.2.
 */
#include "platform/animation/animation.hpp"
#include "platform/animation/animator.hpp"

#include "AnimationTestSupport.hpp"

#include "platform/core/scene_data.hpp"

#include <gtest/gtest.h>

using namespace engine;
using animation_test::AnimationFixture;
using animation_test::AnimProbe;
using animation_test::AnimThrower;
using animation_test::Calls;
using animation_test::Clip;
using animation_test::Controller;

VANTREL_COMPONENT(AnimProbe)
VANTREL_COMPONENT(AnimThrower)

namespace {

using Strings = std::vector<std::string>;

// The test parameter: which component plays the clip.
enum class Player { Animator, Animation };

// The same clip played by either player: events fire for animator states and legacy clips alike.
class AnimationEventTest : public AnimationFixture, public testing::WithParamInterface<Player> {
protected:
    AnimationEventTest() { probe = model->AddComponent<AnimProbe>(); }

    // Puts the player on the same object as the probe. The animator enters its only state without
    // a call, while the legacy component is started with Play.
    void PlayClip(const std::shared_ptr<AnimationClip>& clip)
    {
        if (GetParam() == Player::Animator) {
            auto* animator = model->AddComponent<Animator>();
            animator->controller = Controller(
                R"({"states": [{"name": "Only", "clip": "only.anim"}]})", {{"only.anim", clip}});
        } else {
            auto* animation = model->AddComponent<Animation>();
            animation->clip = clip;
            animation->Play();
        }
    }

    AnimProbe* probe = nullptr;
};

TEST_P(AnimationEventTest, EventsFireInTimeOrderInTheFrameTheClockCrossesThem)
{
    // The events are listed out of time order on purpose. The record must come out sorted by time,
    // with the two at 0.25 kept in their listed order.
    PlayClip(Clip(R"({"length": 1, "events": [
        {"time": 1, "operation": "EndAnimation"}, {"time": 0, "operation": "OnStart"},
        {"time": 0.25, "operation": "Hit", "argument": 3}, {"time": 0.25, "operation": "Mark", "argument": "two"},
        {"time": 0.3, "operation": "Ratio", "argument": 0.5}]})"));
    Frames(2);
    EXPECT_EQ(Calls(), (Strings{"probe.OnStart()@0"}));
    // The third frame sweeps from 0.2 to 0.3 and includes its end, so the event at 0.3 fires here
    // and not one frame later.
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"probe.OnStart()@0", "probe.Hit(3)@0.2", "probe.Mark(two)@0.2", "probe.Ratio(0.5)@0.2"}));
    Frames(20);
    EXPECT_EQ(Calls().size(), 5u) << "a clip that does not loop fires each event once";
    // The event at the clip's very end still fires, in the frame that goes from 0.9 to 1.0.
    EXPECT_EQ(Calls().back(), "probe.EndAnimation()@0.9");
}

TEST_P(AnimationEventTest, ALoopingClipFiresOnEveryPassAlsoAcrossTheLoopPointInOneFrame)
{
    PlayClip(Clip(R"({"length": 0.25, "wrapMode": "loop", "events": [
        {"time": 0, "operation": "OnStart"}, {"time": 0.2, "operation": "Hit", "argument": 1},
        {"time": 0.25, "operation": "EndAnimation"}]})"));
    // Five frames cover two passes of 0.25 s. At the loop point the old pass's end event comes
    // before the new pass's start event. The second Hit is due at 0.25 + 0.2 = 0.45, so the frame
    // from 0.3 to 0.4 adds nothing.
    Frames(5);
    // Frame times 0.0 to 0.4; each frame sweeps the 0.1 s up to its end.
    EXPECT_EQ(Calls(), (Strings{"probe.OnStart()@0", "probe.Hit(1)@0.1", "probe.EndAnimation()@0.2",
                                "probe.OnStart()@0.2", "probe.Hit(1)@0.4", "probe.EndAnimation()@0.4",
                                "probe.OnStart()@0.4"}));
}

TEST_P(AnimationEventTest, AFrameFiresNoMoreEventsThanOneClipHoldsHoweverShortTheClip)
{
    // A frame of 0.1 s crosses a thousand passes of this clip, a hundred events each.
    Json events = Json::array();
    for (int i = 0; i < 100; ++i)
        events.push_back(Json{{"time", 0}, {"operation", "OnStart"}});
    PlayClip(Clip(Json{{"length", 0.0001}, {"wrapMode", "loop"}, {"events", events}}.dump()));
    Frames(3);
    // The first three frames have filled the record too, so only the growth in one frame is
    // compared. 1000 passes of 100 events would make 100,000 calls; the frame stops at 4096.
    size_t before = Calls().size();
    Frames(1);
    EXPECT_EQ(Calls().size() - before, 4096u);
}

// The second argument names the variants, so a failure shows the player's name instead of an
// index.
INSTANTIATE_TEST_SUITE_P(BothPlayers, AnimationEventTest, testing::Values(Player::Animator, Player::Animation),
                         [](const auto& info) { return info.param == Player::Animator ? "Animator" : "Animation"; });

TEST_F(AnimationFixture, AnOperationNoComponentHasLogsOneLinePerFiring)
{
    auto* animation = model->AddComponent<Animation>();
    animation->clip = Clip(R"({"length": 1, "wrapMode": "loop", "events": [{"time": 0.5, "operation": "Missing"}]})");
    animation->Play();
    // 20 frames are 2 s, so the looping clip crosses 0.5 twice, at 0.5 and 1.5, and logs once each
    // time.
    Frames(20);
    EXPECT_EQ(log.Count("AnimationEvent 'Missing' on 'Model' has no receiver"), 2u);
}

TEST_F(AnimationFixture, AThrowingReceiverIsLoggedAndTheOthersStillGetTheCall)
{
    // The thrower is added first, so its exception comes before the two probes get their calls.
    model->AddComponent<AnimThrower>();
    auto* first = model->AddComponent<AnimProbe>();
    first->label = "enabled";
    auto* second = model->AddComponent<AnimProbe>();
    second->label = "disabled";
    // A disabled component still receives events, as the second entry in the record shows.
    second->SetEnabled(false);
    auto* animation = model->AddComponent<Animation>();
    animation->clip = Clip(R"({"length": 1, "events": [{"time": 0.1, "operation": "Boom"}]})");
    animation->Play();
    // The event lies on the border between the two frames. It belongs to the first, and the second
    // must not fire it again.
    Frames(2);
    EXPECT_EQ(log.Count("the receiver failed (in AnimThrower.Boom on 'Model')"), 1u);
    EXPECT_EQ(Calls(), (Strings{"enabled.Boom()@0", "disabled.Boom()@0"}));
}

TEST_F(AnimationFixture, AReceiverThatSetsATriggerMovesTheAnimatorInTheSameFrame)
{
    model->AddComponent<AnimProbe>();
    auto* animator = model->AddComponent<Animator>();
    auto first = Clip(R"({"length": 0.5, "events": [{"time": 0.5, "operation": "ShowMenu"}]})", "first");
    auto menu = Clip(R"({"length": 1, "wrapMode": "loop", "events": [{"time": 0, "operation": "OnStart"}]})", "menu");
    animator->controller = Controller(R"({
        "parameters": [{"name": "State", "type": "int"}, {"name": "ChangeState", "type": "trigger"}],
        "states": [{"name": "First", "clip": "first.anim"}, {"name": "Menu", "clip": "menu.anim"}],
        "transitions": [{"from": "*", "to": "Menu", "conditions": [
            {"parameter": "ChangeState", "mode": "if"}, {"parameter": "State", "mode": "equals", "value": 1}]}]})",
                                      {{"first.anim", first}, {"menu.anim", menu}});
    // The fifth frame reaches 0.5, where ShowMenu sets State and ChangeState. Transitions are
    // tested after the events, so the animator is in Menu by the end of that same frame.
    Frames(5);
    EXPECT_EQ(animator->currentStateName(), "Menu");
    EXPECT_FALSE(animator->GetTrigger("ChangeState"));
    EXPECT_EQ(Calls(), (Strings{"probe.ShowMenu()@0.4"}));
    Frames(1);
    EXPECT_EQ(Calls().back(), "probe.OnStart()@0.5") << "the new state's start events fire with its first frame";
}

TEST_F(AnimationFixture, AReceiverThatStopsTheClipEndsTheEventsOfThatSweep)
{
    auto* animation = model->AddComponent<Animation>();
    model->AddComponent<AnimProbe>();
    // Both events are due at the same moment. Rewind stops the component in the middle of the
    // sweep, so Hit must not follow, and later frames add nothing.
    animation->clip = Clip(R"({"length": 1, "events": [{"time": 0.1, "operation": "Rewind"},
                                                          {"time": 0.1, "operation": "Hit", "argument": 1}]})");
    animation->Play();
    Frames(5);
    EXPECT_EQ(Calls(), (Strings{"probe.Rewind()@0"}));
    EXPECT_FALSE(animation->isPlaying());
}

} // namespace
