// The die game: a thrown die on Bullet settles, the face the downward ray finds is counted, the
// table opens once every face has a count, and a throw settles the same way on every run.
#include "activities/lessons/Lesson2_3_Dice.hpp"

#include "../support/ActivityFixture.hpp"

#include "platform/core/text.hpp"
#include "platform/physics/rigid_body.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testing_support::scene;
using vantrel::Lesson2_3_Dice;

namespace {

engine::Json Transform(engine::Vec3 position, engine::Vec3 scale = {1, 1, 1})
{
    return {{"position", {position.x, position.y, position.z}}, {"scale", {scale.x, scale.y, scale.z}}};
}

// One face of the die: a thin trigger just outside the cube, tagged "Dice" and named with its number.
Node Face(const std::string& name, engine::Vec3 outward)
{
    const engine::Vec3 size{outward.x != 0 ? 0.02f : 0.9f, outward.y != 0 ? 0.02f : 0.9f, outward.z != 0 ? 0.02f : 0.9f};
    return Object(name)
        .Set("tag", "Dice")
        .Set("transform", Transform(outward * 0.51f))
        .With(Component("BoxCollider").Set("isTrigger", true).Set("size", {size.x, size.y, size.z}));
}

// The faces' outward directions in the die's own space, faces 1 to 6.
const engine::Vec3 kOutward[6] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}};

// The game on a board scaled up ten times, so that the die's start at 0.028 is 0.28 units above the
// floor's top and the die half a unit wide; the probe is two units above the die.
Node DiceContent(std::vector<int> counts = std::vector<int>(6, 0), const std::vector<std::string>& faceNames = {"1", "2", "3", "4", "5", "6"})
{
    std::vector<Node> faces;
    for (int i = 0; i < 6; ++i)
        faces.push_back(Face(faceNames[static_cast<size_t>(i)], kOutward[i]));
    return Object("Dice")
        .With(Component("Lesson2_3_Dice")
                  .Set("canvasMain", "Dice/Main")
                  .Set("table", "Dice/Table")
                  .Set("dice", "Dice/Board/Die")
                  .Set("checker", "Dice/Probe")
                  .Set("F", 150)
                  .Set("Tx", 30)
                  .Set("Ty", 30)
                  .Set("Tz", 30)
                  .Set("resultText", Paths("Dice/Table/Count", 1, 6))
                  .Set("resultValue", counts)
                  .Set("resultSumText", "Dice/Table/Sum")
                  .Set("isResetPosBeforeShake", true))
        .Children({
            Object("Main"),
            Object("Table").Children(Numbered("Count", 1, 6, [](Node n, int) { return n.With(Component("Text")); }))
                .Child(Object("Sum").With(Component("Text"))),
            Object("Board")
                .Set("transform", Transform({0, 0, 0}, {10, 10, 10}))
                .Children({
                    Object("Floor")
                        .Set("transform", Transform({0, -0.5f, 0}, {10, 1, 10}))
                        .With(Component("BoxCollider")),
                    Object("Die")
                        .Set("transform", Transform({0, 0.028f, 0}, {0.05f, 0.05f, 0.05f}))
                        .With(Component("BoxCollider"))
                        .With(Component("Rigidbody"))
                        .Children(faces),
                }),
            Object("Probe").With(Component("CheckFace").Set("target", "Dice/Board/Die").Set("high", 2)),
        });
}

class DiceTest : public testing_support::ActivityTest {
protected:
    void Start(const Node& content = DiceContent(), double frameTime = 1.0 / 60.0)
    {
        app.reset();
        testing_support::ResetAppStatics();
        testing_support::HarnessOptions options;
        options.frameTime = frameTime;
        Open(Objects({content}), 1, options);
    }
    Lesson2_3_Dice& Game() { return *On<Lesson2_3_Dice>("Dice"); }
    engine::Rigidbody& Die() { return *On<engine::Rigidbody>("Dice/Board/Die"); }

    // The face whose outward direction points most nearly up, from the die's pose alone.
    int TopFace()
    {
        const engine::Quat turn = At("Dice/Board/Die")->transform().rotation();
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if ((turn * kOutward[i]).y > (turn * kOutward[best]).y)
                best = i;
        return best + 1;
    }
    // Throws and runs until the throw has been counted; the number of frames it took.
    int ThrowAndSettle()
    {
        Call("Dice", "ShakeDice");
        int frames = 0;
        Frames(1);
        ++frames;
        while (frames < 60 * 30 && (Game().isShacking || frames < 3)) {
            Frames(1);
            ++frames;
            peak = std::max(peak, At("Dice/Board/Die")->transform().position().y);
        }
        EXPECT_FALSE(Game().isShacking) << "the die never came to rest";
        return frames;
    }
    // The highest the die rose during the last throw.
    float peak = 0;

    int Sum(const std::vector<int>& counts)
    {
        int sum = 0;
        for (int c : counts)
            sum += c;
        return sum;
    }
};

TEST_F(DiceTest, a_settled_throw_counts_the_face_on_top_that_the_downward_ray_finds)
{
    Start();
    ThrowAndSettle();
    const auto& counts = Game().resultValue;
    ASSERT_EQ(Sum(counts), 1);
    EXPECT_EQ(counts[static_cast<size_t>(TopFace() - 1)], 1) << "face " << TopFace() << " is on top";
    EXPECT_EQ(Die().velocity(), engine::Vec3::Zero());
    EXPECT_EQ(Die().angularVelocity(), engine::Vec3::Zero());
    EXPECT_FALSE(Shown("Dice/Table")) << "five faces still have no count";
    EXPECT_GT(peak, 0.6f) << "the throw lifts the die from its start 0.28 above the floor";
}

TEST_F(DiceTest, a_throw_settles_in_the_same_number_of_frames_on_the_same_face_on_every_run)
{
    Start();
    const int frames = ThrowAndSettle();
    const auto counts = Game().resultValue;
    const engine::Vec3 rest = At("Dice/Board/Die")->transform().position();
    Start();
    EXPECT_EQ(ThrowAndSettle(), frames);
    EXPECT_EQ(Game().resultValue, counts);
    EXPECT_EQ(At("Dice/Board/Die")->transform().position(), rest);
}

TEST_F(DiceTest, a_throw_pressed_while_the_die_still_moves_changes_nothing)
{
    Start();
    const int frames = ThrowAndSettle();
    const engine::Vec3 rest = At("Dice/Board/Die")->transform().position();

    Start();
    Call("Dice", "ShakeDice");
    Frames(10);
    ASSERT_TRUE(Game().isShacking);
    Call("Dice", "ShakeDice");
    int more = 10;
    while (more < 60 * 30 && Game().isShacking) {
        Frames(1);
        ++more;
    }
    EXPECT_EQ(more, frames);
    EXPECT_EQ(At("Dice/Board/Die")->transform().position(), rest);
    EXPECT_EQ(Sum(Game().resultValue), 1);
}

TEST_F(DiceTest, the_throw_force_acts_over_one_step_at_any_frame_time)
{
    // Frames of a tenth of a second run five physics steps each: the push still acts in one.
    Start(DiceContent(), 1.0 / 60.0);
    ThrowAndSettle();
    const auto counts = Game().resultValue;
    Start(DiceContent(), 0.1);
    Call("Dice", "ShakeDice");
    Frames(2);
    // One step of 150 N on the default unit mass gives 3 units per second up, less one step of
    // gravity and whatever the floor took back; five steps of it would give fifteen.
    EXPECT_LT(Die().velocity().y, 3.01f);
    int frames = 0;
    while (frames < 10 * 30 && Game().isShacking) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(Game().isShacking);
    EXPECT_EQ(Sum(Game().resultValue), Sum(counts));
}

// The die at rest with face 1 up; the rest test runs once the game is told a throw is under way.
class SettledDiceTest : public DiceTest {
protected:
    void Settle(std::vector<int> counts)
    {
        Start(DiceContent(std::move(counts)));
        Die().isKinematic = true;
        Frames(2);
        Game().isShacking = true;
        Frames(1);
    }
};

TEST_F(SettledDiceTest, the_table_opens_only_once_every_face_has_a_count_and_after_every_settled_throw_then)
{
    Settle({0, 0, 1, 1, 1, 1});
    EXPECT_EQ(Game().resultValue, (std::vector<int>{1, 0, 1, 1, 1, 1}));
    EXPECT_FALSE(Game().isShacking);
    EXPECT_FALSE(Shown("Dice/Table"));

    Settle({0, 1, 1, 1, 1, 1});
    EXPECT_TRUE(Shown("Dice/Table"));
    EXPECT_FALSE(Shown("Dice/Main"));
    EXPECT_EQ(Game().resultSumText->text, "6");
    EXPECT_EQ(Game().resultText[0]->text, "1");

    // Prepared again, the game keeps its counts; the next settled throw opens the table again.
    Call("Dice", "Prepare");
    EXPECT_FALSE(Shown("Dice/Table"));
    Game().isShacking = true;
    Frames(1);
    EXPECT_TRUE(Shown("Dice/Table"));
    EXPECT_EQ(Game().resultText[0]->text, "2");
    EXPECT_EQ(Game().resultSumText->text, "7");

    Call("Dice", "DeleteData");
    EXPECT_EQ(Game().resultValue, std::vector<int>(6, 0));
    EXPECT_EQ(Game().resultSumText->text, "0");
}

TEST_F(SettledDiceTest, the_die_is_at_rest_only_when_both_squared_speeds_are_below_the_bound)
{
    struct Case {
        engine::Vec3 velocity, angular;
        bool rest;
    } cases[] = {
        {{0.000009f, 0, 0}, {0, 0, 0}, true},
        {{0, 0, 0}, {0, 0.000009f, 0}, true},
        {{0.000011f, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {0, 0, -0.000011f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::FloatText(c.velocity.x) + " " + engine::FloatText(c.angular.z));
        // Floating just above the floor, face 1 up, moving as slowly as the case says.
        Start();
        Die().useGravity = false;
        Die().angularDrag = 0;
        Frames(2);
        engine::MemoryLogSink log;
        Die().SetVelocity(c.velocity);
        Die().SetAngularVelocity(c.angular);
        Game().isShacking = true;
        Frames(1);
        EXPECT_EQ(!Game().isShacking, c.rest);
        EXPECT_EQ(Game().resultValue[0], c.rest ? 1 : 0);
        EXPECT_EQ(log.Contains("Dice Velocity => "), c.velocity.x > 0.00001f);
        EXPECT_EQ(log.Contains("Dice Angular Velocity => "), c.angular.z < -0.00001f);
    }
}

TEST_F(SettledDiceTest, a_face_that_is_no_face_counts_nothing_with_one_log_line)
{
    struct Case {
        std::vector<std::string> names;
        std::string logged;
    } cases[] = {
        {{"top", "2", "3", "4", "5", "6"}, "is not named with a number"},
        {{"7", "2", "3", "4", "5", "6"}, "face 7 is not among the 6 faces counted"},
        {{"0", "2", "3", "4", "5", "6"}, "face 0 is not among the 6 faces counted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names[0]);
        Start(DiceContent(std::vector<int>(6, 0), c.names));
        Die().isKinematic = true;
        Frames(2);
        engine::MemoryLogSink log;
        Game().isShacking = true;
        Frames(1);
        EXPECT_FALSE(Game().isShacking);
        EXPECT_EQ(Game().resultValue, std::vector<int>(6, 0));
        EXPECT_EQ(log.Count(c.logged), 1u);
        EXPECT_EQ(log.entries.size(), 2u) << "the hit distance and the refusal";
    }
}

TEST_F(SettledDiceTest, a_hit_on_a_collider_not_tagged_as_a_face_counts_nothing)
{
    Start();
    At("Dice/Board/Die/1")->tag = "Untagged";
    Die().isKinematic = true;
    Frames(2);
    Game().isShacking = true;
    Frames(1);
    EXPECT_FALSE(Game().isShacking);
    EXPECT_EQ(Game().resultValue, std::vector<int>(6, 0));
}

} // namespace
