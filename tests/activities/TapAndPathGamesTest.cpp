// The tap game and the grid path game: the spawn times, the clock and the score texts at two frame
// times, targets leaving on time and at the end, the path's buttons, its record and its check, the
// character's tween, and hiding either game mid-way (which stops its timers, routines and tween).
#include "activities/lessons/TapAndPathGames.hpp"

#include "../support/ActivityFixture.hpp"
#include "platform/animation/tween.hpp"

#include <cmath>

using namespace testing_support::scene;
using vantrel::Coordinate;
using vantrel::Lesson2_10;
using vantrel::Lesson2_11;

namespace {

// A target kind: its tappable child carries the tap.
Node Target(const std::string& name, bool correct)
{
    // The collider and the tap sit on Body, one level below the root, so a tap that removed only
    // the object it hit would leave the root behind as a child of the spawn point, where Targets()
    // would still count it. Shine adds an inactive grandchild, which the layer test needs.
    return Object(name).Child(Object("Body")
                                  .With(Component("BoxCollider").Set("size", {1, 1, 1}))
                                  .With(Component("ClickHedgehog").Set("isCorrect", correct))
                                  .Child(Object("Shine").Inactive()));
}

// The two kinds stay under an inactive parent because they serve as templates: what a test counts
// and taps are the targets that appear under Spawn. The spawn layer is a parameter so that one
// test can give Spawn a layer that the kinds do not have.
Json TapScene(int spawnLayer = 0)
{
    // The start button reaches GameStart through its onClick entry, so a test starts a round along
    // the same route as a player. It has a size and an Image because the press goes to the button
    // itself.
    Node canvasMain = Object("CanvasMain")
                          .Child(Object("Time").With(Component("Text")))
                          .Child(Object("Score").With(Component("Text")))
                          .Child(Object("Start").Set("rect", {{"sizeDelta", {200, 100}}}).With(Component("Image")).With(
                              Component("Button").Set("onClick", {{{"target", "Tap"}, {"component", "Lesson2_11"}, {"operation", "GameStart"}}})));
    return Objects({Object("Camera").With(Component("Camera")),
                    Object("Tap")
                        .With(Component("Canvas"))
                        .With(Component("Lesson2_11")
                                  .Set("canvasMain", "Tap/CanvasMain")
                                  .Set("canvasResult", "Tap/CanvasResult")
                                  .Set("btnStart", "Tap/CanvasMain/Start")
                                  .Set("timeText", "Tap/CanvasMain/Time")
                                  .Set("scoreTextMain", "Tap/CanvasMain/Score")
                                  .Set("scoreText", "Tap/CanvasResult/Final")
                                  .Set("modelPos", "Spawn")
                                  .Set("models", {"Kinds/Right", "Kinds/Wrong"}))
                        .Child(canvasMain)
                        .Child(Object("CanvasResult").Child(Object("Final").With(Component("Text")))),
                    Object("Spawn").Set("layer", spawnLayer).Set("transform", {{"position", {0, 0, 10}}}),
                    Object("Kinds").Inactive().Child(Target("Right", true)).Child(Target("Wrong", false))});
}

// Times in these tests are seconds since the last Start(). OpenTap() must come first, since
// Start() and RunTo() both read the running app, and a test that opens the scene again must also
// start again before it uses RunTo().
class TapGameTest : public testing_support::ActivityTest {
protected:
    void OpenTap(double frameTime = 1.0 / 60.0, int spawnLayer = 0)
    {
        // Kept for RunTo(), which turns seconds into frames. It has to equal the frame time passed
        // to Open(), or the checkpoints would fall at other times than they state.
        frame = frameTime;
        Open(TapScene(spawnLayer), 1, {.frameTime = frameTime});
    }
    // Starts through the start button; the times below count from that frame.
    void Start()
    {
        Press("Tap/CanvasMain/Start");
        // Read after the press, so that frames spent on pressing do not count towards the round.
        started = app->engine->time();
    }
    // Takes a point in time, not a duration: after RunTo(1.5), RunTo(4.5) runs 3 more seconds,
    // which is 12 frames of 0.25 s or 180 of 1/60 s. A time already reached runs nothing, so
    // checkpoints must be given in ascending order.
    void RunTo(double seconds)
    {
        // Working from the engine's clock keeps frames run elsewhere, as in TapTarget(), from
        // shifting later checkpoints. Rounding matters because the division can land just below a
        // whole number, and a plain cast would then lose a frame.
        const int frames = static_cast<int>(std::lround((started + seconds - app->engine->time()) / frame));
        if (frames > 0)
            Frames(frames);
    }
    Lesson2_11& Game() { return *On<Lesson2_11>("Tap"); }
    // Counts direct children only, so a target is one whatever hangs below it.
    int Targets() { return At("Spawn")->transform().childCount(); }
    std::string Text(const std::string& path) { return On<engine::Text>(path)->text; }
    // Press and release are both queued ahead of a single frame, so the tap costs one frame of
    // game time. The point is fixed, and targets share the spawn point, so a test that wants a
    // known target hit makes sure that just one is out.
    void TapTarget()
    {
        auto& input = app->engine->input();
        input.QueueMouse(0, true, {540, 960});
        input.QueueMouse(0, false, {540, 960});
        Frames(1);
    }
    double frame = 1.0 / 60.0;
    double started = 0;
};

} // namespace

TEST_F(TapGameTest, targets_come_every_three_seconds_from_the_first_and_leave_after_ten_and_a_half)
{
    // Spawns at 1, 4, 7, ... 58 s; each leaves 10.5 s after it came; at 60 s the rest go and no new
    // one comes.
    struct Point {
        // Seconds since Start(). All the values are multiples of half a second, which is a whole
        // number of frames at both frame times.
        double at;
        // For example, at 10.5 s the targets of 1, 4, 7 and 10 s are out; the first leaves at 11.5
        // s, so 12.0 s has three. At 31.0 s the targets of 22, 25, 28 and 31 s are out, the one of
        // 19 s having left at 29.5 s.
        int targets;
    } timeline[] = {{0.5, 0}, {1.5, 1}, {4.5, 2}, {10.5, 4}, {12.0, 3}, {31.0, 4}, {59.0, 4}, {60.5, 0}, {70, 0}};
    // The same timeline must hold at a short and at a long frame, which ties spawning and leaving
    // to elapsed time and not to a number of frames.
    for (double frameTime : {1.0 / 60.0, 0.25}) {
        SCOPED_TRACE(testing::Message() << "frame " << frameTime);
        OpenTap(frameTime);
        Start();
        EXPECT_FALSE(Shown("Tap/CanvasMain/Start"));
        for (const auto& p : timeline) {
            RunTo(p.at);
            EXPECT_EQ(Targets(), p.targets) << "at " << p.at;
        }
        EXPECT_EQ(Game().state, "End");
        // Nothing was tapped in this round, so the zeros also show that a target leaving on its
        // own costs no points.
        EXPECT_EQ(Text("Tap/CanvasMain/Score"), "0");
        EXPECT_EQ(Text("Tap/CanvasResult/Final"), "0");
        // Takes the app down and builds a fresh one for the next pass. The pair ends on SetUp() so
        // that the framework's own TearDown() after the last pass again has a fixture to take
        // down.
        TearDown();
        SetUp();
    }
}

TEST_F(TapGameTest, the_clock_reads_the_full_time_twice_then_counts_down_to_00)
{
    struct Point {
        double at;
        // From the first second on, the text is 61 minus the whole seconds passed: 61 - 2 = 59 at
        // 2.5 s and 61 - 52 = 9, padded to "09", at 52.5 s. At 60.5 s that would give 01, but the
        // round has ended and the text is "00".
        const char* text;
    } timeline[] = {{0.5, "60"}, {1.5, "60"}, {2.5, "59"}, {30.5, "31"}, {52.5, "09"}, {59.5, "02"}, {60.5, "00"}};
    for (double frameTime : {1.0 / 60.0, 0.25}) {
        SCOPED_TRACE(testing::Message() << "frame " << frameTime);
        OpenTap(frameTime);
        // Checked before the start: the full time is already written while the game waits in
        // "Ready".
        EXPECT_EQ(Text("Tap/CanvasMain/Time"), "60");
        EXPECT_EQ(Game().state, "Ready");
        EXPECT_FALSE(Shown("Tap/CanvasResult"));
        Start();
        for (const auto& p : timeline) {
            RunTo(p.at);
            EXPECT_EQ(Text("Tap/CanvasMain/Time"), p.text) << "at " << p.at;
        }
        EXPECT_TRUE(Shown("Tap/CanvasResult"));
        TearDown();
        SetUp();
    }
}

TEST_F(TapGameTest, scores_are_written_with_group_separators_and_a_minus_sign)
{
    struct Case {
        // The taps in order, true for a right target. A wrong one takes 2 points and a right one
        // adds successScore, so {false, false, true} with 1 gives -2 - 2 + 1 = -3, and two right
        // ones with 1000 give "2,000".
        std::vector<bool> taps;
        int success;
        const char* text;
    } cases[] = {
        {{false, false, true}, 1, "-3"}, {{true}, 1, "1"}, {{true, true}, 1000, "2,000"}, {{false}, 1, "-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OpenTap();
        // Has to be set before the AddScore calls that use it.
        Game().successScore = c.success;
        for (bool correct : c.taps)
            Call("Tap", "AddScore", {engine::Value(correct)});
        EXPECT_EQ(Text("Tap/CanvasMain/Score"), c.text);
        // Ends the game directly instead of running a full round; the result text must then agree
        // with the running score.
        Call("Tap", "EndGame");
        EXPECT_EQ(Text("Tap/CanvasResult/Final"), c.text);
        TearDown();
        SetUp();
    }
}

TEST_F(TapGameTest, a_tap_on_a_target_scores_on_the_press_and_takes_the_whole_target_away)
{
    OpenTap();
    // With a single entry in the list, the kind of the next target is certain. It is set before
    // the start so that the first spawn, at 1 s, already uses it.
    Game().models = {At("Kinds/Wrong")};
    Start();
    RunTo(1.5);
    ASSERT_EQ(Targets(), 1);
    TapTarget();
    EXPECT_EQ(Targets(), 0);
    // The second target came at 4 s. The first was tapped away, so this tap can only hit the
    // second.
    RunTo(4.5);
    TapTarget();
    // Changed at about 4.5 s, ahead of the spawn at 7 s, so the third target is a right one. The
    // score is then -2 - 2 + 1 = -3.
    Game().models = {At("Kinds/Right")};
    RunTo(7.5);
    TapTarget();
    EXPECT_EQ(Text("Tap/CanvasMain/Score"), "-3");
    // Past the end at 60 s, when the result text has been written.
    RunTo(61);
    EXPECT_EQ(Text("Tap/CanvasResult/Final"), "-3");
}

TEST_F(TapGameTest, targets_take_the_spawn_points_layer_with_every_child)
{
    // The kinds in the scene set no layer, so an 8 found on a target comes from the spawn point.
    OpenTap(1.0 / 60.0, 8);
    Start();
    RunTo(1.5);
    ASSERT_EQ(Targets(), 1);
    engine::Transform* target = At("Spawn")->transform().GetChild(0);
    EXPECT_EQ(target->gameObject().layer, 8);
    EXPECT_EQ(target->Find("Body")->gameObject().layer, 8);
    // Shine is inactive, so the layer has to reach hidden descendants as well as visible ones.
    EXPECT_EQ(target->Find("Body/Shine")->gameObject().layer, 8);
}

TEST_F(TapGameTest, hiding_the_game_stops_its_spawns_and_its_clock_and_showing_it_prepares_it_again)
{
    OpenTap();
    Start();
    RunTo(5);
    ASSERT_EQ(Targets(), 2);
    // At 5 s the targets of 1 and 4 s are out and the clock reads 61 - 5 = 56. The same 56 after
    // the long hidden run shows that the clock stood still.
    At("Tap")->SetActive(false);
    RunTo(30);
    // No target came into the hidden game; those there left on time.
    EXPECT_EQ(Targets(), 0);
    EXPECT_EQ(Text("Tap/CanvasMain/Time"), "56");
    At("Tap")->SetActive(true);
    Frames(1);
    EXPECT_EQ(Game().state, "Ready");
    EXPECT_EQ(Text("Tap/CanvasMain/Time"), "60");
    EXPECT_TRUE(Shown("Tap/CanvasMain/Start"));
    // Still counted from the first Start(). The start button is not pressed again, so a spawn or a
    // changed clock here would mean that the old round had gone on.
    RunTo(45);
    EXPECT_EQ(Targets(), 0);
    EXPECT_EQ(Text("Tap/CanvasMain/Time"), "60");
}

TEST_F(TapGameTest, a_game_hidden_mid_way_takes_its_targets_with_it_so_the_next_ready_screen_has_none_to_score)
{
    OpenTap();
    // Right targets only, so that the single tap at the end must give exactly one point.
    Game().models = {At("Kinds/Right")};
    Start();
    RunTo(5);
    ASSERT_EQ(Targets(), 2);
    At("Tap")->SetActive(false);
    // One frame is enough for the targets to go; they do not wait for their own leaving time.
    Frames(1);
    EXPECT_EQ(Targets(), 0);
    // Shown again well within the targets' 10.5 seconds: ready, with nothing on the spawn point to
    // be tapped before the start.
    At("Tap")->SetActive(true);
    Frames(1);
    EXPECT_EQ(Game().state, "Ready");
    EXPECT_EQ(Targets(), 0);
    // The next round's first target is the only one out, and its tap is the round's first point.
    Start();
    // Start() has reset the origin, so this is 1.5 s into the second round, just after its first
    // spawn.
    RunTo(1.5);
    ASSERT_EQ(Targets(), 1);
    TapTarget();
    EXPECT_EQ(Targets(), 0);
    EXPECT_EQ(Text("Tap/CanvasMain/Score"), "1");
}

// ---- The grid path game ------------------------------------------------------------------------

namespace {

const char* const kWalkController = R"({
  "parameters": [{"name": "State", "type": "int"}, {"name": "Action", "type": "trigger"}],
  "states": [{"name": "Idle"}]})";

// Builds the grid game with the given answers as the expected path. Left, Right and Down are plain
// objects, because the tests call the steps as operations and look at the buttons only to see
// whether they are shown.
Json PathScene(const std::vector<Coordinate>& answers)
{
    Json tableX = Json::array();
    Node marks = Object("Marks");
    // Marks exist for rows 1 to 6 and columns 0 to 3. Row 0, where the character starts, has none,
    // so the first entry of tableX belongs to row 1: cell {1, 1} is the image M11, the second
    // entry of the first tableY.
    for (int r = 1; r <= 6; ++r) {
        Json row = Json::array();
        for (int c = 0; c < 4; ++c) {
            const std::string name = "M" + std::to_string(r) + std::to_string(c);
            marks.Child(Object(name).Set("rect", Json::object()).With(Component("Image")));
            row.push_back("Path/Marks/" + name);
        }
        tableX.push_back({{"tableY", row}});
    }
    // In a coordinate, i is the row and j the column.
    Json expected = Json::array();
    for (const auto& a : answers)
        expected.push_back({{"i", a.i}, {"j", a.j}});
    return Objects({Object("Path")
                        .With(Component("Canvas"))
                        .With(Component("Lesson2_10")
                                  .Set("canvasMain", "Path/Main")
                                  .Set("canvasInput", "Path/Input")
                                  .Set("canvasResult", "Path/Result")
                                  .Set("panelSuccess", "Path/Result/Success")
                                  .Set("panelFail", "Path/Result/Fail")
                                  .Set("anim", "Path/Main/View/Grid/Walker")
                                  .Set("character", "Path/Main/View/Grid/Walker")
                                  .Set("btnLeft", "Path/Input/Left")
                                  .Set("btnRight", "Path/Input/Right")
                                  .Set("btnDown", "Path/Input/Down")
                                  .Set("scrollRect", "Path/Main/View")
                                  .Set("factorScroll", 0.004)
                                  .Set("extend", 1)
                                  .Set("tableX", tableX)
                                  .Set("answers", expected))
                        .Child(Object("Main").Child(
                            Object("View")
                                .Set("rect", {{"sizeDelta", {400, 200}}})
                                .With(Component("ScrollRect").Set("content", "Path/Main/View/Grid").Set("viewport",
                                                                                                       "Path/Main/View"))
                                .Child(Object("Grid").Set("rect", {{"sizeDelta", {400, 400}}}).Child(
                                    Object("Walker")
                                        .Set("rect", {{"sizeDelta", {40, 40}}})
                                        .With(Component("Animator").Set("controller", "assets/anim/Walk.controller"))))))
                        .Child(Object("Input").Child(Object("Left")).Child(Object("Right")).Child(Object("Down")))
                        .Child(Object("Result").Child(Object("Success")).Child(Object("Fail")))
                        .Child(marks)});
}

// The cells a walk of these steps records, and the walk itself: down, down, right, then down to
// row 7 (the seventh down ends the game).
const std::vector<Coordinate> kPath = {{1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};

// Runs at 0.25 s a frame, so four frames make a second; the frame counts in these tests depend on
// that.
class PathGameTest : public testing_support::ActivityTest {
protected:
    void OpenPath(const std::vector<Coordinate>& answers = kPath)
    {
        // Written before the scene opens, because the Walker's Animator refers to this file.
        project.File("assets/anim/Walk.controller", kWalkController);
        Open(PathScene(answers), 1, {.frameTime = 0.25});
    }
    Lesson2_10& Game() { return *On<Lesson2_10>("Path"); }
    // One step and the 6 seconds it takes.
    void Step(const std::string& op)
    {
        Call("Path", op);
        // 24 frames of 0.25 s. With fewer, canClick would still be false and the next step would
        // be ignored.
        Frames(24);
    }
    // Relative to the start cell: a column to the right adds 91 to x and a row down takes 40 from
    // y.
    engine::Vec2 Walker() { return At("Path/Main/View/Grid/Walker")->transform().anchoredPosition(); }
    bool Marked(int row, int column)
    {
        // A mark shows by its Image being enabled, so the component is asked, not the object's
        // active state.
        return On<engine::Image>("Path/Marks/M" + std::to_string(row) + std::to_string(column))->enabled();
    }
    int MarkCount()
    {
        int count = 0;
        for (int r = 1; r <= 6; ++r)
            for (int c = 0; c < 4; ++c)
                count += Marked(r, c);
        return count;
    }
    void WalkThePath()
    {
        // Eight steps for the seven cells of kPath: the last Down leads from row 6 to row 7, which
        // is not recorded but brings up the result.
        for (const char* op : {"Down", "Down", "Right", "Down", "Down", "Down", "Down", "Down"})
            Step(op);
    }
};

} // namespace

TEST_F(PathGameTest, the_side_buttons_follow_the_column_and_a_started_path_cannot_turn_back_on_its_row)
{
    OpenPath();
    EXPECT_FALSE(Shown("Path/Input/Left"));
    EXPECT_TRUE(Shown("Path/Input/Right"));
    // Before the first step down the character moves freely along row 0.
    struct Expect {
        const char* op;
        // Whether the button is shown once the step is over. In row 0 only the edges count: column
        // 3 hides Right. In a lower row, a step to one side also hides the other side until the
        // next Down.
        bool left, right;
    } steps[] = {{"Right", true, true}, {"Right", true, true},  {"Right", true, false}, {"Left", true, true},
                 {"Down", true, true},  {"Left", true, false},  {"Left", false, false}, {"Down", false, true},
                 {"Right", false, true}, {"Down", true, true}};
    // The walk runs along row 0 through columns 1, 2, 3 and 2, then down to {1, 2}, left to {1, 1}
    // and {1, 0}, down to {2, 0}, right to {2, 1} and down to {3, 1}. At {1, 0} both buttons are
    // hidden: Left by the edge, Right because the path came from there.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " to row " << Game().myI << " column " << Game().myJ);
        Step(s.op);
        EXPECT_EQ(Shown("Path/Input/Left"), s.left);
        EXPECT_EQ(Shown("Path/Input/Right"), s.right);
    }
    EXPECT_EQ(Game().myJ, 1);
    EXPECT_EQ(Game().myI, 3);
}

TEST_F(PathGameTest, steps_along_row_zero_record_nothing_and_the_first_step_down_starts_the_path)
{
    OpenPath();
    Step("Right");
    Step("Right");
    Step("Left");
    EXPECT_TRUE(Game().coordinates.empty());
    EXPECT_EQ(MarkCount(), 0);
    Step("Down");
    // Two steps right and one left end in column 1, so the record opens with {1, 1} and holds
    // nothing of row 0.
    EXPECT_EQ(Game().coordinates, (std::vector<Coordinate>{{1, 1}}));
    EXPECT_TRUE(Marked(1, 1));
    EXPECT_EQ(MarkCount(), 1);
}

TEST_F(PathGameTest, the_character_walks_for_five_and_a_half_seconds_and_steps_meanwhile_are_ignored)
{
    OpenPath();
    Call("Path", "Right");
    Frames(2);
    // The position two frames into the walk. The next two frames must add something, but less than
    // this, which shows the slowing.
    const engine::Vec2 halfway = Walker();
    EXPECT_GT(halfway.x, 0);
    EXPECT_LT(halfway.x, 91);
    // The walk slows towards its end.
    Frames(2);
    EXPECT_GT(Walker().x - halfway.x, 0);
    EXPECT_LT(Walker().x - halfway.x, halfway.x);
    // Sent during the walk. Had either been taken, the column would be 2 or the row 1 at the end
    // instead of 1 and 0.
    Call("Path", "Right");
    Call("Path", "Down");
    // With the four frames before, 22 frames of 0.25 s. The character has arrived, but steps are
    // accepted again only at 6 s.
    Frames(18); // 5.5 s
    EXPECT_EQ(Walker(), (engine::Vec2{91, 0}));
    EXPECT_FALSE(Game().canClick);
    Frames(2); // 6 s
    EXPECT_TRUE(Game().canClick);
    EXPECT_EQ(Game().myJ, 1);
    EXPECT_EQ(Game().myI, 0);
    Step("Down");
    EXPECT_EQ(Walker(), (engine::Vec2{91, -40}));
    // The scroll view follows the character's height.
    Frames(1);
    // One row down is 40 units, and factorScroll is 0.004, so the view stands at 1 - 0.16 = 0.84.
    // The tolerance allows for float rounding.
    EXPECT_NEAR(On<engine::ScrollRect>("Path/Main/View")->verticalNormalizedPosition(), 1 - 40 * 0.004f, 1e-5);
}

TEST_F(PathGameTest, only_the_expected_path_in_order_and_at_its_length_succeeds)
{
    std::vector<Coordinate> longer = kPath, shorter = kPath, swapped = kPath;
    // The walk matches the first seven cells of this answer, so matching as far as the record goes
    // must not be enough.
    longer.push_back({6, 2});
    // Here the whole answer matches the start of the record, and the extra recorded cell must make
    // it fail.
    shorter.pop_back();
    // Puts {2, 1} before {2, 0}: the same cells and the same length, so only the order can tell
    // them apart.
    std::swap(swapped[1], swapped[2]);
    struct Case {
        const char* what;
        std::vector<Coordinate> answers;
        bool success;
    } cases[] = {{"the same", kPath, true}, {"one longer", longer, false}, {"one shorter", shorter, false},
                 {"another order", swapped, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPath(c.answers);
        WalkThePath();
        // The record is the same in all four cases; the outcome depends on the answers alone.
        EXPECT_EQ(Game().coordinates, kPath);
        EXPECT_TRUE(Shown("Path/Result"));
        EXPECT_FALSE(Shown("Path/Input"));
        EXPECT_EQ(Shown("Path/Result/Success"), c.success);
        EXPECT_EQ(Shown("Path/Result/Fail"), !c.success);
        TearDown();
        SetUp();
    }
}

TEST_F(PathGameTest, a_new_preparation_after_a_game_starts_afresh)
{
    OpenPath();
    WalkThePath();
    Call("Path", "Prepare");
    EXPECT_EQ(Walker(), (engine::Vec2{0, 0}));
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_FALSE(Shown("Path/Result"));
    EXPECT_TRUE(Shown("Path/Input"));
    // Going right and back left is possible only in row 0, as a started path would hide Left after
    // the first step. That and the empty record show that the character is no longer on a path.
    Step("Right");
    Step("Left");
    EXPECT_TRUE(Game().coordinates.empty());
    EXPECT_TRUE(Shown("Path/Input/Right"));
    Step("Down");
    EXPECT_EQ(Game().coordinates, (std::vector<Coordinate>{{1, 0}}));
}

TEST_F(PathGameTest, hiding_the_game_mid_step_stops_the_walk_so_the_next_start_stays_at_the_start)
{
    OpenPath();
    Step("Right");
    Call("Path", "Right");
    // One second into the second step, so both the tween and the step's waiting are under way when
    // the game is hidden.
    Frames(4);
    At("Path")->SetActive(false);
    Frames(4);
    At("Path")->SetActive(true);
    // Read with no frame in between: showing the game again puts the character back at once.
    EXPECT_EQ(Walker(), (engine::Vec2{0, 0}));
    // 7.5 s, longer than a whole step, so a walk or a wait left over from before would have
    // finished and shown itself.
    Frames(30);
    // The stopped walk moves the character no further, and the stopped step records nothing.
    EXPECT_EQ(Walker(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(Game().canClick);
    EXPECT_EQ(Game().myJ, 0);
    // The position alone would not reveal a tween that runs without moving the character, so the
    // engine's count of running tweens is checked too.
    EXPECT_EQ(engine::Engine::Current().animation().tweens().running(), 0u);
}
