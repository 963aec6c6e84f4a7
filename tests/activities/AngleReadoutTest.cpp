// The angle read-out and the dial handle: the read-out a frame late and rounded half to even, the
// fold with both arms below the vertex, the right-angle marks, the handle facing the pointer through
// a drag on its collider, and the reset by the request or the S key.
#include "activities/clock/CalculateAngle.hpp"
#include "activities/clock/CircleSilde.hpp"
#include "activities/clock/RotateFollow.hpp"
#include "activities/clock/ScriptRotateneedleShort.hpp"

#include "../support/ActivityFixture.hpp"
#include "platform/render/texture.hpp"

#include <cmath>
#include <numbers>

using namespace testing_support::scene;
using vantrel::CalculateAngle;
using vantrel::CircleSilde;
using vantrel::RotateFollow;
using vantrel::ScriptRotateneedleShort;

namespace {

// A 4 by 4 picture with every byte set to `shade`, alpha included: 16 pixels of 4 channels make 64
// bytes. The result is empty when the encoder fails.
std::string Png(unsigned char shade)
{
    std::vector<unsigned char> rgba(4 * 4 * 4, shade);
    auto bytes = engine::EncodePng(4, 4, rgba.data());
    return bytes ? *bytes : std::string();
}

// A point `length` from the vertex at `degrees` counter-clockwise from the +x axis.
engine::Vec3 Arm(float degrees, float length = 100)
{
    const float a = degrees * std::numbers::pi_v<float> / 180;
    return {length * std::cos(a), length * std::sin(a), 0};
}

// Mid stays at the origin and both arms point along +x, so the scene opens with an angle of 0.
Json AngleScene()
{
    Node readout = Object("Readout").With(Component("CalculateAngle")
                                              .Set("target", "Arms/Target")
                                              .Set("StartPoint", "Arms/Start")
                                              .Set("Mid", "Arms/Mid")
                                              .Set("angleText", "Canvas/Angle")
                                              .Set("imgText", {"pictures/plain.png", "pictures/right.png"})
                                              .Set("TextIMG", "Canvas/Picture")
                                              .Set("Sound90", "Canvas/Sound90"));
    // Anchored to the canvas's lower left corner, so the anchored position is also the pixel (300,
    // 300). The collider reaches 100 pixels to each side, which keeps every pointer of the drag
    // test on it.
    Node dial = Object("Dial")
                    .Set("rect", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"anchoredPosition", {300, 300}},
                                  {"sizeDelta", {200, 200}}})
                    .With(Component("BoxCollider").Set("size", {200, 200, 1}))
                    .With(Component("CircleSilde")
                              .Set("handle", "Canvas/Dial")
                              .Set("ScriptCheckDegree", "Readout")
                              .Set("BoxSound", "Canvas/BoxSound"));
    return Objects({Object("Camera").With(Component("Camera")),
                    Object("Arms")
                        .Child(Object("Mid"))
                        .Child(Object("Start").Set("transform", {{"position", {100, 0, 0}}}))
                        .Child(Object("Target").Set("transform", {{"position", {100, 0, 0}}})),
                    readout, Object("Box90"), Object("Box902"),
                    Object("Canvas")
                        .Set("rect", {{"sizeDelta", {1080, 1920}}})
                        .With(Component("Canvas"))
                        .Child(Object("Angle").Set("rect", Json::object()).With(Component("Text")))
                        .Child(Object("Picture").Set("rect", Json::object()).With(Component("Image")))
                        .Child(Object("Sound90"))
                        .Child(Object("BoxSound"))
                        .Child(dial)});
}

class AngleReadoutTest : public testing_support::ActivityTest {
protected:
    // The pictures have to be on disk before the scene that names them is opened.
    void OpenAngle(int frames = 1)
    {
        project.File("pictures/plain.png", Png(40));
        project.File("pictures/right.png", Png(220));
        Open(AngleScene(), frames);
    }
    CalculateAngle& Readout() { return *On<CalculateAngle>("Readout"); }
    std::string Text() { return On<engine::Text>("Canvas/Angle")->text; }
    void Arms(float start, float target)
    {
        At("Arms/Start")->transform().SetLocalPosition(Arm(start));
        At("Arms/Target")->transform().SetLocalPosition(Arm(target));
    }
    // The slots follow the scene's imgText list: 0 is the plain picture, 1 the right-angle one.
    bool Picture(int slot) { return On<engine::Image>("Canvas/Picture")->sprite == Readout().imgText.at(slot); }
    // Whether the handle's rotation is a turn by `degrees` about the screen's forward axis.
    bool Facing(float degrees)
    {
        const engine::Quat q = At("Canvas/Dial")->transform().rotation();
        const engine::Quat e = engine::Quat::AngleAxis(degrees, {0, 0, 1});
        // The dot product of two unit rotations is 1 or -1 when they are the same turn, hence the
        // inner abs: 1353 and 273 degrees count as equal. The limit of 1e-5 lets through about
        // half a degree.
        return std::abs(std::abs(q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w) - 1) < 1e-5f;
    }
};

} // namespace

TEST_F(AngleReadoutTest, a_right_angle_shows_a_frame_late_with_the_box_the_hour_needle_chooses)
{
    for (bool touching : {false, true}) {
        SCOPED_TRACE(touching ? "hour needle on the player volume" : "hour needle off it");
        OpenAngle();
        EXPECT_EQ(Text(), "0°");
        EXPECT_FALSE(Shown("Box90"));
        ScriptRotateneedleShort::BoxleftRight = touching;
        Arms(0, 90);
        // This frame works out the 90 but still shows the 0 it found; text, picture and sound
        // follow in the next.
        Frames(1);
        EXPECT_NEAR(Readout().angle, 90, 1e-3);
        EXPECT_EQ(Text(), "0°");
        EXPECT_TRUE(Picture(0));
        Frames(1);
        EXPECT_EQ(Text(), "90°");
        EXPECT_TRUE(Shown("Canvas/Sound90"));
        EXPECT_TRUE(Picture(1));
        EXPECT_EQ(Shown("Box902"), touching);
        EXPECT_EQ(Shown("Box90"), !touching);
        Arms(0, 45);
        Frames(2);
        EXPECT_EQ(Text(), "45°");
        EXPECT_FALSE(Shown("Canvas/Sound90"));
        EXPECT_FALSE(Shown("Box90"));
        EXPECT_FALSE(Shown("Box902"));
        EXPECT_TRUE(Picture(0));
        // Replaces the app for the next pass; after the second pass, the framework's own TearDown
        // closes the one started here.
        TearDown();
        SetUp();
    }
}

TEST_F(AngleReadoutTest, arms_both_below_the_vertex_read_180_minus_their_angle)
{
    // The fold needs both arms below: -10 and -40 lie 30 apart and read 180 - 30 = 150, and two
    // equal arms at -60 read 180. With one arm above (-10, 20) or level (0, -30) the plain 30
    // stands, and 180 with 0 stays 180.
    struct Case {
        float start, target;
        std::string text;
    } cases[] = {
        {-10, -40, "150°"}, {-10, -100, "90°"}, {-60, -60, "180°"}, {-10, 20, "30°"}, {0, -30, "30°"}, {180, 0, "180°"},
    };
    OpenAngle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Arms(c.start, c.target);
        Frames(2);
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(AngleReadoutTest, the_read_out_rounds_halves_to_the_even_neighbour)
{
    // `marked` goes with the rounded number: 89.5 and 90.5 both round to 90 and count as a right
    // angle, while 89.49 gives 89 and does not. The same rounding takes 0.5 down to 0 and 1.5 up
    // to 2.
    struct Case {
        float angle;
        std::string text;
        bool marked;
    } cases[] = {{89.5f, "90°", true}, {90.5f, "90°", true}, {89.49f, "89°", false},
                 {0.5f, "0°", false},  {1.5f, "2°", false},  {90.51f, "91°", false}};
    OpenAngle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        // The frame's read-out is the angle of the frame before.
        Readout().angle = c.angle;
        Frames(1);
        // Despite its name, myInt holds the angle before rounding.
        EXPECT_EQ(CalculateAngle::myInt, c.angle);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Shown("Canvas/Sound90"), c.marked);
    }
}

TEST_F(AngleReadoutTest, a_moving_arm_of_no_length_reads_zero)
{
    OpenAngle();
    Arms(0, 90);
    Frames(2);
    ASSERT_EQ(Text(), "90°");
    // With the target on the vertex the arm has no direction. The angle has to come out as a plain
    // 0, and the text follows a frame later; the 90 shown before proves that it changed.
    At("Arms/Target")->transform().SetLocalPosition({});
    Frames(1);
    EXPECT_EQ(Readout().angle, 0);
    Frames(1);
    EXPECT_EQ(Text(), "0°");
}

TEST_F(AngleReadoutTest, the_box_sound_follows_the_read_out_at_ninety)
{
    OpenAngle();
    EXPECT_FALSE(Shown("Canvas/BoxSound"));
    Arms(0, 90);
    // The dial takes its cue from the read-out, so this waits a frame more than the text needs:
    // angle, text, then sound.
    Frames(3);
    EXPECT_TRUE(Shown("Canvas/BoxSound"));
    Arms(0, 10);
    Frames(3);
    EXPECT_FALSE(Shown("Canvas/BoxSound"));
}

TEST_F(AngleReadoutTest, dragging_the_handle_turns_it_to_face_the_pointer)
{
    // The handle lies at pixel (300, 300). a is the pointer's direction from it; a of 0 or less
    // goes up by 1080, and the handle turns by a + 273.
    struct Case {
        engine::Vec2 pointer;
        // The sum before full turns are taken off: 90 + 273 = 363 straight above, -90 + 1080 + 273
        // = 1263 straight below. Facing ignores whole turns, so 1263 passes as 183.
        float turn;
    } cases[] = {
        {{360, 300}, 1353}, // straight right: a = 0, the same turn as 273
        {{300, 360}, 363},  // straight above: a = 90, the same as 3
        {{240, 300}, 453},  // straight left: a = 180
        {{300, 240}, 1263}, // straight below: a = -90
        {{350, 350}, 318},  // up and right: a = 45
    };
    OpenAngle();
    ASSERT_NEAR(At("Canvas/Dial")->transform().position().x, 300, 1e-3);
    ASSERT_NEAR(At("Canvas/Dial")->transform().position().y, 300, 1e-3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        // Back to no turn, so that a case cannot pass on the rotation the last one left.
        At("Canvas/Dial")->transform().SetRotation(engine::Quat::Identity());
        auto& input = app->engine->input();
        // The press starts the drag on the handle's collider; the drags come from the next frame.
        input.QueueMouse(0, true, {300, 300});
        Frames(1);
        input.QueueMouseMove(c.pointer);
        Frames(1);
        EXPECT_TRUE(Facing(c.turn));
        input.QueueMouse(0, false, c.pointer);
        Frames(1);
    }
}

TEST_F(AngleReadoutTest, the_reset_request_and_the_s_key_turn_the_dial_back_and_reset_both_needles)
{
    // A request raised before the dial's first start is dropped by it.
    CircleSilde::CheckCircleRotate_1 = true;
    OpenAngle();
    // Had the dial answered the early request, ResetNeedleLong would now be up as well; both down
    // shows that it was dropped.
    EXPECT_FALSE(CircleSilde::CheckCircleRotate_1);
    EXPECT_FALSE(RotateFollow::ResetNeedleLong);
    struct Case {
        const char* what;
        bool request, key;
    } cases[] = {{"request", true, false}, {"S key", false, true}, {"both in one frame", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Turned away first, otherwise facing 0 afterwards would prove nothing.
        At("Canvas/Dial")->transform().SetRotation(engine::Quat::AngleAxis(70, {0, 0, 1}));
        // The flags are static and the case before left them raised, so they are lowered first.
        RotateFollow::ResetNeedleLong = false;
        ScriptRotateneedleShort::CheckNeedleShot_1 = false;
        CircleSilde::CheckCircleRotate_1 = c.request;
        if (c.key)
            app->engine->input().QueueKeyDown("S");
        Frames(1);
        // The key up waits in the queue for a later frame and stands ahead of the next case's key
        // down, which so counts as a fresh press.
        if (c.key)
            app->engine->input().QueueKeyUp("S");
        EXPECT_TRUE(Facing(0));
        EXPECT_TRUE(RotateFollow::ResetNeedleLong);
        EXPECT_TRUE(ScriptRotateneedleShort::CheckNeedleShot_1);
        // The request is used up by the reset, also when the key came in the same frame.
        EXPECT_FALSE(CircleSilde::CheckCircleRotate_1);
    }
}
