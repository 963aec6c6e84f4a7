// The clock's needles: the minute needle turning by the slider's value every frame while a request
// is held, the hour needle's single step per raise, the zone chain's arming, the resets, the
// right-angle box flag, and a needle fast enough to pass a narrow zone between two physics steps.
#include "activities/clock/ButtonControllerNeedleLong.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"

#include "../support/ActivityFixture.hpp"
#include "platform/physics/colliders.hpp"

#include <cmath>
#include <numbers>
#include <set>

using namespace testing_support::scene;
using vantrel::RotateFollow;
using vantrel::ScriptRotateneedleShort;

namespace {

constexpr float kRadius = 100;

// A point on the dial at `degrees` clockwise from twelve o'clock.
Json DialPoint(float degrees, float radius = kRadius)
{
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {{"position", {radius * std::sin(a), radius * std::cos(a), 0}}};
}

// A trigger zone tagged with its own name, `width` wide, at `degrees` round the dial.
Node Zone(const std::string& name, float degrees, float width = 10)
{
    return Object(name)
        .Set("tag", name)
        .Set("transform", DialPoint(degrees))
        .With(Component("BoxCollider").Set("isTrigger", true).Set("size", {width, width, 10}));
}

// The minute needle (its volume at its tip, at twelve o'clock before it turns), the hour needle,
// the speed slider, the hold buttons and the 24 tagged zones spread round the dial.
Json ClockScene(float speed, bool needleVolume = false)
{
    Component minute = Component("RotateFollow")
                           .Set("plusCol", Paths("Clock/Zones/plus", 1, 12))
                           .Set("deleteCol", Paths("Clock/Zones/delete", 1, 12))
                           .Set("SliderSpeed", "Clock/Speed");
    Node minuteNeedle = Object("Minute").With(minute);
    if (needleVolume)
        minuteNeedle.With(Component("BoxCollider").Set("isTrigger", true).Set("center", {0, kRadius, 0}).Set(
            "size", {4, 4, 10}));
    Node zones = Object("Zones");
    for (int n = 1; n <= 12; ++n) {
        zones.Child(Zone("plus" + std::to_string(n), 30.f * n - 20, 4).Set("transform", DialPoint(30.f * n - 20, 300)));
        zones.Child(Zone("delete" + std::to_string(n), 30.f * n - 10, 4).Set("transform", DialPoint(30.f * n - 10, 300)));
    }
    return Objects({Object("Clock")
                        .With(Component("ButtonControllerNeedleLong"))
                        .Child(Object("Speed").With(
                            Component("Slider").Set("minValue", -20).Set("maxValue", 20).Set("value", speed)))
                        .Child(minuteNeedle)
                        .Child(Object("Hour")
                                   .With(Component("ScriptRotateneedleShort").Set("needleShort", "Clock/Hour"))
                                   .Child(Object("Hand")))
                        .Child(zones)});
}

// The needle's turn about z in degrees, in (-180, 180]; the needles turn only about z.
float TurnOf(const engine::Transform& t)
{
    const engine::Quat q = t.rotation();
    return 2 * std::atan2(q.z, q.w) * 180 / std::numbers::pi_v<float>;
}

float Wrapped(float degrees) { return std::remainder(degrees, 360.f); }

class ClockNeedlesTest : public testing_support::ActivityTest {
protected:
    void OpenClock(float speed, double frameTime = 1.0 / 60.0, bool needleVolume = false, int frames = 1)
    {
        Open(ClockScene(speed, needleVolume), frames, {.frameTime = frameTime});
    }
    engine::Transform& Minute() { return At("Clock/Minute")->transform(); }
    engine::Transform& Hour() { return At("Clock/Hour")->transform(); }
    RotateFollow& Needle() { return *On<RotateFollow>("Clock/Minute"); }
    engine::Collider& ZoneCollider(const std::string& name) { return *On<engine::BoxCollider>("Clock/Zones/" + name); }
    // The names of the armed zones of one ring.
    std::set<std::string> Armed(const std::string& stem)
    {
        std::set<std::string> armed;
        for (int n = 1; n <= 12; ++n)
            if (At("Clock/Zones/" + stem + std::to_string(n))->activeSelf())
                armed.insert(stem + std::to_string(n));
        return armed;
    }
};

} // namespace

TEST_F(ClockNeedlesTest, the_minute_needle_turns_by_the_slider_value_every_frame_whatever_the_frame_time)
{
    struct Case {
        double frameTime;
        float speed;
        bool forward, backward;
        float turn; // after 10 frames, degrees about z
    } cases[] = {
        {1.0 / 60.0, 6, true, false, -60}, {0.5, 6, true, false, -60},  {1.0 / 60.0, 6, false, true, 60},
        {1.0 / 60.0, 0, true, false, 0},   {1.0 / 60.0, -3, true, false, 30}, {1.0 / 60.0, 6, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frameTime << " speed " << c.speed << " forward " << c.forward
                                        << " backward " << c.backward);
        OpenClock(c.speed, c.frameTime);
        RotateFollow::plus = c.forward;
        RotateFollow::delete_ = c.backward;
        Frames(10);
        EXPECT_NEAR(Wrapped(TurnOf(Minute()) - c.turn), 0, 1e-3);
        EXPECT_EQ(Needle().SpeedNeedleLong, c.speed);
        // Only the release drops the requests; the needle's own frames never do.
        EXPECT_EQ(RotateFollow::plus, c.forward);
        Call("Clock", "NoDrag");
        EXPECT_FALSE(RotateFollow::plus);
        EXPECT_FALSE(RotateFollow::delete_);
        const float stopped = TurnOf(Minute());
        Frames(3);
        EXPECT_EQ(TurnOf(Minute()), stopped);
        TearDown();
        SetUp();
    }
}

TEST_F(ClockNeedlesTest, the_hold_buttons_raise_one_request_each_and_the_release_drops_both)
{
    OpenClock(5);
    Call("Clock", "BtnDown");
    EXPECT_TRUE(RotateFollow::plus);
    EXPECT_FALSE(RotateFollow::delete_);
    Call("Clock", "BtnUp");
    EXPECT_TRUE(RotateFollow::delete_);
    Call("Clock", "NoDrag");
    EXPECT_FALSE(RotateFollow::plus);
    EXPECT_FALSE(RotateFollow::delete_);
}

TEST_F(ClockNeedlesTest, only_the_first_zones_are_armed_at_start_and_the_chain_resets_to_them)
{
    OpenClock(5);
    EXPECT_EQ(Armed("plus"), (std::set<std::string>{"plus1"}));
    EXPECT_EQ(Armed("delete"), (std::set<std::string>{"delete1"}));
    Needle().OnTriggerEnter(ZoneCollider("plus1"));
    Needle().OnTriggerEnter(ZoneCollider("plus2"));
    Call("Clock/Minute", "resetTime");
    EXPECT_EQ(Armed("plus"), (std::set<std::string>{"plus1"}));
    EXPECT_EQ(Armed("delete"), (std::set<std::string>{"delete1"}));
}

TEST_F(ClockNeedlesTest, each_crossing_arms_the_next_zone_ahead_and_the_paired_opposite_zone)
{
    // Zone N: the next forward zone and the backward zone a forward crossing arms, and the next
    // backward zone and the forward zone a backward crossing arms.
    struct Row {
        int n;
        int nextPlus, pairedDelete, nextDelete, pairedPlus;
    } rows[] = {{1, 2, 1, 2, 1},   {2, 3, 12, 3, 12}, {3, 4, 11, 4, 11}, {4, 5, 10, 5, 10},
                {5, 6, 9, 6, 9},   {6, 7, 8, 7, 8},   {7, 8, 7, 8, 7},   {8, 9, 6, 9, 6},
                {9, 10, 5, 10, 5}, {10, 11, 4, 11, 4}, {11, 12, 3, 12, 3}, {12, 1, 2, 1, 2}};
    OpenClock(5);
    for (const auto& row : rows) {
        const std::string n = std::to_string(row.n);
        SCOPED_TRACE("zone " + n);
        Call("Clock/Minute", "resetTime");
        At("Clock/Zones/plus" + n)->SetActive(true);
        Needle().OnTriggerEnter(ZoneCollider("plus" + n));
        EXPECT_TRUE(ScriptRotateneedleShort::plus);
        EXPECT_EQ(Armed("delete"), (std::set<std::string>{"delete" + std::to_string(row.pairedDelete)}));
        EXPECT_FALSE(At("Clock/Zones/plus" + n)->activeSelf());
        EXPECT_TRUE(At("Clock/Zones/plus" + std::to_string(row.nextPlus))->activeSelf());
        // The other forward zones keep their state: from the start state only "plus1" was armed.
        auto forward = Armed("plus");
        forward.erase("plus" + std::to_string(row.nextPlus));
        forward.erase("plus1");
        EXPECT_TRUE(forward.empty());

        Call("Clock/Minute", "resetTime");
        At("Clock/Zones/delete" + n)->SetActive(true);
        Needle().OnTriggerEnter(ZoneCollider("delete" + n));
        EXPECT_TRUE(ScriptRotateneedleShort::delete_);
        EXPECT_EQ(Armed("plus"), (std::set<std::string>{"plus" + std::to_string(row.pairedPlus)}));
        EXPECT_FALSE(At("Clock/Zones/delete" + n)->activeSelf());
        EXPECT_TRUE(At("Clock/Zones/delete" + std::to_string(row.nextDelete))->activeSelf());
        ScriptRotateneedleShort::plus = ScriptRotateneedleShort::delete_ = false;
    }
}

TEST_F(ClockNeedlesTest, a_volume_of_another_tag_changes_nothing)
{
    OpenClock(5);
    At("Clock/Zones/plus3")->tag = "plus13";
    Needle().OnTriggerEnter(ZoneCollider("plus3"));
    At("Clock/Zones/plus3")->tag = "Player";
    Needle().OnTriggerEnter(ZoneCollider("plus3"));
    EXPECT_FALSE(ScriptRotateneedleShort::plus);
    EXPECT_FALSE(ScriptRotateneedleShort::delete_);
    EXPECT_EQ(Armed("plus"), (std::set<std::string>{"plus1"}));
    EXPECT_EQ(Armed("delete"), (std::set<std::string>{"delete1"}));
}

TEST_F(ClockNeedlesTest, one_raise_is_one_hour_step_however_many_crossings_raised_it)
{
    OpenClock(5);
    // Two forward crossings before the hour needle's next frame: one step of 2.5 degrees.
    Needle().OnTriggerEnter(ZoneCollider("plus1"));
    Needle().OnTriggerEnter(ZoneCollider("plus2"));
    Frames(1);
    EXPECT_NEAR(TurnOf(Hour()), -2.5f, 1e-4);
    EXPECT_FALSE(ScriptRotateneedleShort::plus);
    Frames(2);
    EXPECT_NEAR(TurnOf(Hour()), -2.5f, 1e-4);
    // A forward and a backward crossing in that time: +2.5 and -2.5 in one frame.
    ScriptRotateneedleShort::plus = true;
    ScriptRotateneedleShort::delete_ = true;
    Frames(1);
    EXPECT_NEAR(TurnOf(Hour()), -2.5f, 1e-4);
    EXPECT_FALSE(ScriptRotateneedleShort::plus);
    EXPECT_FALSE(ScriptRotateneedleShort::delete_);
    // Twelve steps make one hour mark.
    for (int i = 0; i < 11; ++i) {
        ScriptRotateneedleShort::plus = true;
        Frames(1);
    }
    EXPECT_NEAR(TurnOf(Hour()), -30.f, 1e-3);
}

TEST_F(ClockNeedlesTest, a_reset_in_the_frame_of_a_turn_leaves_the_minute_needle_at_the_identity)
{
    OpenClock(7);
    RotateFollow::plus = true;
    Frames(3);
    ASSERT_NEAR(TurnOf(Minute()), -21, 1e-3);
    RotateFollow::ResetNeedleLong = true;
    Frames(1);
    EXPECT_NEAR(TurnOf(Minute()), 0, 1e-4);
    EXPECT_FALSE(RotateFollow::ResetNeedleLong);
    // The reset leaves the requests and the zone chain alone.
    EXPECT_TRUE(RotateFollow::plus);
    Frames(1);
    EXPECT_NEAR(TurnOf(Minute()), -7, 1e-3);
}

TEST_F(ClockNeedlesTest, requests_raised_before_the_clock_exists_reset_the_minute_needle_but_not_the_hour_needle)
{
    RotateFollow::ResetNeedleLong = true;
    ScriptRotateneedleShort::CheckNeedleShot_1 = true;
    ScriptRotateneedleShort::plus = true;
    OpenClock(5, 1.0 / 60.0, false, 0);
    Minute().SetRotation(engine::Quat::AngleAxis(40, {0, 0, 1}));
    Hour().SetRotation(engine::Quat::AngleAxis(40, {0, 0, 1}));
    Frames(1);
    // The minute needle kept its request through its start and snapped back in its first frame;
    // the hour needle's start dropped both of its requests and set its own rotation.
    EXPECT_NEAR(TurnOf(Minute()), 0, 1e-4);
    EXPECT_FALSE(RotateFollow::ResetNeedleLong);
    EXPECT_FALSE(ScriptRotateneedleShort::CheckNeedleShot_1);
    EXPECT_FALSE(ScriptRotateneedleShort::plus);
    EXPECT_NEAR(TurnOf(Hour()), 0, 1e-4);
}

TEST_F(ClockNeedlesTest, the_hour_reset_turns_its_own_object_and_not_the_stepped_one)
{
    OpenClock(5);
    auto* hour = On<ScriptRotateneedleShort>("Clock/Hour");
    hour->needleShort = At("Clock/Hour/Hand");
    ScriptRotateneedleShort::plus = true;
    Frames(1);
    Hour().SetRotation(engine::Quat::AngleAxis(40, {0, 0, 1}));
    ScriptRotateneedleShort::CheckNeedleShot_1 = true;
    Frames(1);
    EXPECT_NEAR(TurnOf(Hour()), 0, 1e-4);
    EXPECT_NEAR(TurnOf(At("Clock/Hour/Hand")->transform()), -2.5f, 1e-4);
    EXPECT_FALSE(ScriptRotateneedleShort::CheckNeedleShot_1);
}

TEST_F(ClockNeedlesTest, the_box_flag_is_up_while_the_hour_needle_touches_a_player_volume)
{
    OpenClock(5);
    At("Clock/Hour")->AddComponent<engine::BoxCollider>()->isTrigger = true;
    Adopt(Object("Marker").Set("tag", "Player").With(Component("BoxCollider").Set("isTrigger", true)).Data());
    Frames(3);
    EXPECT_TRUE(ScriptRotateneedleShort::BoxleftRight);
    // Something else touching changes nothing; the end of the player's contact lowers the flag.
    Adopt(Object("Other").With(Component("BoxCollider").Set("isTrigger", true)).Data());
    Frames(3);
    EXPECT_TRUE(ScriptRotateneedleShort::BoxleftRight);
    At("Marker")->transform().SetLocalPosition({0, 500, 0});
    Frames(3);
    EXPECT_FALSE(ScriptRotateneedleShort::BoxleftRight);
}

TEST_F(ClockNeedlesTest, a_needle_faster_than_its_zone_is_wide_passes_it_between_two_physics_steps)
{
    // The needle's volume is 4 wide at the tip; a zone ahead of it at 30 degrees. At 1/60 s frames
    // and 0.02 s physics steps some frames run no step, so the tip moves up to two frames' turn
    // between steps. Turning 20 degrees a frame it jumps over a zone whose arc (with the volume's
    // width) is shorter than 40 degrees; a zone at least that wide is always met.
    struct Case {
        float zoneWidth; // along the dial, in the dial's units (radius 100)
        bool crossed;
    } cases[] = {{4, false}, {80, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone width " << c.zoneWidth);
        OpenClock(20, 1.0 / 60.0, true);
        At("Clock/Zones/plus1")->transform().SetLocalPosition({kRadius * 0.5f, kRadius * 0.8660254f, 0});
        On<engine::BoxCollider>("Clock/Zones/plus1")->size = {c.zoneWidth, c.zoneWidth, 10};
        Frames(1);
        RotateFollow::plus = true;
        Frames(6);
        EXPECT_NEAR(TurnOf(Hour()), c.crossed ? -2.5f : 0.f, 1e-4);
        EXPECT_EQ(At("Clock/Zones/plus1")->activeSelf(), !c.crossed);
        TearDown();
        SetUp();
    }
}

// ---- The sample's clock -----------------------------------------------------------------------

namespace {

const testing_support::fs::path kClockSource =
    testing_support::fs::path(VANTREL_SOURCE_DIR) / "sample/bundles/Math_M1/AR_M1_1/M1_1_Clock";

class SampleClockTest : public testing_support::ActivityTest {
protected:
    // The sample's clock template in a scene of its own, its files in the project.
    void OpenSampleClock()
    {
        for (const char* file : {"textures/clock.png", "textures/angle.png", "textures/right_angle.png",
                                 "audio/right_angle.wav", "audio/handle.wav"})
            project.File(file, testing_support::ReadText(kClockSource / file));
        engine::Json scene = Objects({Object("Camera").With(Component("Camera"))});
        scene.push_back(engine::Json::parse(testing_support::ReadText(kClockSource / "templates/M1_1_Clock.json")));
        Open(scene, 2);
    }
    engine::Transform& Needle(const std::string& name) { return At("M1_1_Clock/Dial/" + name)->transform(); }
};

} // namespace

TEST_F(SampleClockTest, a_full_turn_of_the_minute_needle_at_the_sliders_top_speed_moves_the_hour_needle_one_hour)
{
    for (float speed : {5.f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        OpenSampleClock();
        auto* slider = On<engine::Slider>("M1_1_Clock/Dial/Speed");
        ASSERT_EQ(slider->maxValue, 5);
        slider->SetValue(speed);
        // One turn forward from twelve crosses the twelve forward zones, one each 30 degrees.
        Call("M1_1_Clock", "BtnDown");
        Frames(static_cast<int>(std::lround(360 / speed)));
        Call("M1_1_Clock", "NoDrag");
        Frames(2);
        EXPECT_NEAR(Wrapped(TurnOf(Needle("NeedleShort")) + 30), 0, 1e-3);
        EXPECT_NEAR(Wrapped(TurnOf(Needle("NeedleLong"))), 0, 1e-2);
        // Back again: each backward zone lies 20 degrees behind its forward pair, so the twelfth is
        // met 20 degrees past twelve o'clock.
        Call("M1_1_Clock", "BtnUp");
        Frames(static_cast<int>(std::lround(380 / speed)));
        Call("M1_1_Clock", "NoDrag");
        Frames(2);
        EXPECT_NEAR(Wrapped(TurnOf(Needle("NeedleShort"))), 0, 1e-3);
        TearDown();
        SetUp();
    }
}

TEST_F(SampleClockTest, the_sample_clock_arms_its_first_zones_and_the_dial_window_at_start)
{
    OpenSampleClock();
    EXPECT_TRUE(Shown("M1_1_Clock/Dial/Zones/plus1"));
    EXPECT_FALSE(Shown("M1_1_Clock/Dial/Zones/plus2"));
    EXPECT_TRUE(Shown("M1_1_Clock/Dial/Ring/plus1 (20)"));
    EXPECT_FALSE(Shown("M1_1_Clock/Dial/Ring/plus1 (21)"));
    EXPECT_TRUE(Shown("M1_1_Clock/Dial/Ring/Delete (221)"));
    EXPECT_EQ(On<engine::Text>("M1_1_Clock/Dial/Angle")->text, "0°");
    for (const auto& entry : app->log.entries)
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}

TEST_F(SampleClockTest, dragging_the_knob_round_the_face_crosses_the_dial_zones_and_turns_the_minute_needle_on)
{
    OpenSampleClock();
    // The face's centre is at pixel (540, 1380) and the knob 350 pixels from it, at twelve.
    auto& input = app->engine->input();
    input.QueueMouse(0, true, {558, 1730});
    Frames(1);
    // A quarter of a degree a frame: slow enough to meet every dial zone.
    for (int step = 1; step <= 60; ++step) {
        const float a = (87 - 0.25f * step) * std::numbers::pi_v<float> / 180;
        input.QueueMouseMove({540 + 350 * std::cos(a), 1380 + 350 * std::sin(a)});
        Frames(1);
    }
    Frames(1);
    // The pointer last at 72 degrees from the x axis: a + 273, the same turn as -15.
    EXPECT_NEAR(Wrapped(TurnOf(At("M1_1_Clock/Dial/Handle")->transform()) + 15), 0, 1e-2);
    input.QueueMouse(0, false, {540 + 350 * std::cos(72 * std::numbers::pi_v<float> / 180),
                                1380 + 350 * std::sin(72 * std::numbers::pi_v<float> / 180)});
    Frames(1);
    EXPECT_TRUE(RotateFollow::plus);
    EXPECT_FALSE(RotateFollow::delete_);
}
