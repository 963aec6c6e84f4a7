/*
 * Tests the legacy Animation component: its states by clip name, starting and stopping them, and
 * how their time moves with 0.1 s frames. Most tests share a fixture with three clips that starts
 * with nothing playing, so n frames after Play a state at speed 1 has moved on by n tenths of a
 * second.
 */
#include "platform/animation/animation.hpp"

#include "AnimationTestSupport.hpp"

#include <gtest/gtest.h>
#include "platform/core/registry.hpp"

using namespace engine;
using animation_test::AnimationFixture;
using animation_test::Clip;

namespace {

// Holds a default clip "Open" of 1 s, a looping "Spin" of 0.5 s and a "Close" of 2 s.
class LegacyAnimationTest : public AnimationFixture {
protected:
    LegacyAnimationTest()
    {
        animation = model->AddComponent<Animation>();
        // Switched off before a clip is assigned, so that only the tests' own Play calls start
        // anything.
        animation->playAutomatically = false;
        animation->clip = Clip(R"({"length": 1})", "Open");
        animation->clips = {Clip(R"({"length": 0.5, "wrapMode": "loop"})", "Spin"), Clip(R"({"length": 2})", "Close")};
    }

    Animation* animation = nullptr;
};

TEST_F(LegacyAnimationTest, StatesAreKnownByClipNameWithTheClipsLengthAndWrapMode)
{
    std::vector<std::string> names;
    for (AnimationState* s : animation->states())
        names.push_back(s->name());
    // The default clip comes first, then the list in its own order.
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "Spin", "Close"}));
    EXPECT_FLOAT_EQ((*animation)["Spin"]->length(), 0.5f);
    EXPECT_EQ((*animation)["Spin"]->wrapMode, WrapMode::Loop);
    // The clip gives no wrap mode, and Once is the default.
    EXPECT_EQ((*animation)["Close"]->wrapMode, WrapMode::Once);
    EXPECT_EQ(animation->GetState("Nothing"), nullptr);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(LegacyAnimationTest, PlayStopsTheOtherStatesAndStartsTheNamedOneAtTimeZero)
{
    ASSERT_TRUE(animation->Play("Spin"));
    Frames(3);
    ASSERT_TRUE(animation->Play("Close"));
    EXPECT_FALSE(animation->IsPlaying("Spin"));
    EXPECT_DOUBLE_EQ(animation->GetState("Spin")->time(), 0);
    EXPECT_TRUE(animation->IsPlaying("Close"));
    EXPECT_TRUE(animation->isPlaying());
    Frames(4);
    EXPECT_NEAR(animation->GetState("Close")->time(), 0.4, 1e-9);
    // Played again while it plays, a state keeps its time, so that a pause by speed 0 goes on.
    animation->GetState("Close")->speed = 0;
    // At speed 0 these frames add nothing, so the one frame after the speed is restored goes from
    // 0.4 to 0.5.
    Frames(5);
    animation->Play("Close");
    animation->GetState("Close")->speed = 1;
    Frames(1);
    EXPECT_NEAR(animation->GetState("Close")->time(), 0.5, 1e-9);

    // An unknown name is refused with a log line and leaves the playing state alone.
    EXPECT_FALSE(animation->Play("Nothing"));
    EXPECT_TRUE(log.Contains("Animation.Play on 'Model': no clip 'Nothing'"));
    EXPECT_TRUE(animation->IsPlaying("Close"));
}

TEST_F(LegacyAnimationTest, AOnceClipStopsAtItsEndWithItsTimeBackAtZeroWhileALoopGoesOn)
{
    animation->Play("Open");
    Frames(9);
    EXPECT_TRUE(animation->IsPlaying("Open"));
    // The tenth frame reaches the length of 1 s and stops the state at once, not one frame later.
    Frames(1);
    EXPECT_FALSE(animation->IsPlaying("Open"));
    EXPECT_DOUBLE_EQ(animation->GetState("Open")->time(), 0);

    animation->Play("Spin");
    Frames(12);
    EXPECT_TRUE(animation->IsPlaying("Spin"));
    // Normalised time counts whole passes: 1.2 s / 0.5 s = 2.4.
    EXPECT_NEAR(animation->GetState("Spin")->normalizedTime(), 2.4, 1e-9);

    auto* state = animation->GetState("Close");
    // The wrap mode is changed on the state. After 3 s the 2 s clip is held at its end and still
    // counts as playing.
    state->wrapMode = WrapMode::ClampForever;
    animation->Play("Close");
    Frames(30);
    EXPECT_TRUE(animation->IsPlaying("Close"));
    EXPECT_DOUBLE_EQ(state->time(), 2);
}

TEST_F(LegacyAnimationTest, StopStopsEveryStateAndADisabledComponentHoldsItsTime)
{
    animation->Play("Spin");
    Frames(2);
    animation->SetEnabled(false);
    Frames(5);
    // Two frames ran before the component was disabled; the five after that add nothing.
    EXPECT_NEAR(animation->GetState("Spin")->time(), 0.2, 1e-9);
    animation->SetEnabled(true);
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_DOUBLE_EQ(animation->GetState("Spin")->time(), 0);
}

TEST_F(AnimationFixture, PlayAutomaticallyStartsTheDefaultClipWhenTheComponentIsEnabled)
{
    GameObject* door = engine_.CreateGameObject("Door");
    // Kept inactive until the clip is assigned, because automatic play begins at the moment of
    // enabling.
    door->SetActive(false);
    auto* animation = door->AddComponent<Animation>();
    animation->clip = Clip(R"({"length": 1})", "Open");
    EXPECT_FALSE(animation->isPlaying());
    door->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Open"));
}

} // namespace

TEST_F(LegacyAnimationTest, EachStateReadsItsTimeAndSpeedByClipName)
{
    // No frame runs in this test, so the members must give back just the values set here, a
    // negative speed included.
    animation->GetState("Open")->SetTime(0.1);
    animation->GetState("Spin")->speed = 0;
    animation->GetState("Close")->speed = -1.5f;
    auto times = ReadMemberValue(*animation, "stateTimes");
    auto speeds = ReadMemberValue(*animation, "stateSpeeds");
    ASSERT_TRUE(times.ok() && speeds.ok());
    EXPECT_EQ(*speeds, Json::parse(R"({"Open": 1, "Spin": 0, "Close": -1.5})"));
    ASSERT_TRUE(times->contains("Open"));
    EXPECT_NEAR((*times)["Open"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ((*times)["Spin"], 0);
    EXPECT_EQ(times->size(), 3u);
}
