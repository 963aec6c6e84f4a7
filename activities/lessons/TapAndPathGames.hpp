// Two games inside a marker's content.
//
// The tap game (`Lesson2_11`): for a minute targets appear one by one at a spawn point; tapping a
// correct one adds a point, tapping any other takes two away, each target leaves after 10.5
// seconds, and when the time is over the remaining targets vanish and the result panel shows the
// score. Each target's tappable child carries a `ClickHedgehog`, which reaches the game through
// `Lesson2_11::instance`.
//
// The grid path game (`Lesson2_10`): a character walks down a grid of four columns, one step per
// button press, each step tweened over 5.5 seconds and taking 6; the cells reached from the first
// step down on are marked and recorded, and on reaching row 7 the path is compared with the
// expected one.
//
// Both games prepare themselves whenever their component is enabled, so showing the content
// restarts them. Hiding it stops what they have running: the tap game's spawn timer and countdown
// and the path game's step and the character's tween. Left running, a hidden tap game would go on
// spawning targets into the content, and a running tween would carry the character away from the
// start that the next preparation puts it at. The hidden tap game's targets go too: left on the
// spawn point, they would stand in the next round's ready screen and score when tapped before its
// start.
#pragma once

#include "platform/animation/animator.hpp"
#include "platform/animation/tween.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui.hpp"

#include <string>
#include <vector>

namespace vantrel {

class Lesson2_11 : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_11>& t);

    inline static engine::Ref<Lesson2_11> instance;

    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::GameObject> btnStart;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> scoreTextMain;
    engine::Ref<engine::Text> scoreText;
    // The spawn point: targets are made as its children, on its layer.
    engine::Ref<engine::Transform> modelPos;
    // The target kinds, one chosen at random for each spawn.
    std::vector<engine::Ref<engine::GameObject>> models;
    int score = 0;
    std::string state;
    int gameDuration = 60;
    float delaySpawn = 3;
    int successScore = 1;
    int failScore = -2;
    engine::RoutineHandle playRoutine;

    void Prepare();
    void GameStart();
    void GenModel();
    void AddScore(bool isCorrect);
    void EndGame();
    engine::Routine Playing();

    void Awake() override { instance = this; }
    void OnEnable() override { Prepare(); }
    void OnDisable() override;

private:
    // The targets this game spawned that may still be out.
    std::vector<engine::Ref<engine::GameObject>> spawned_;
};

VANTREL_STATIC(Lesson2_11, instance)

class ClickHedgehog : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClickHedgehog>& t);

    bool isCorrect = false;

    void OnMouseDown() override;
    void Update() override;
};

struct Coordinate {
    static void Describe(engine::RecordBuilder<Coordinate>& t);
    int i = 0;
    int j = 0;
    bool operator==(const Coordinate&) const = default;
};

struct TableArray {
    static void Describe(engine::RecordBuilder<TableArray>& t);
    // One mark per column.
    std::vector<engine::Ref<engine::Image>> tableY;
};

class Lesson2_10 : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_10>& t);

    // The step's length as every caller gives it, and the character's walk within it.
    static constexpr float kStepSeconds = 6;
    static constexpr float kWalkSeconds = 5.5f;
    // The grid's cell pitch in the character's UI units, and the row that ends the game.
    static constexpr float kColumnWidth = 91;
    static constexpr float kRowHeight = 40;
    static constexpr int kLastRow = 7;

    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> canvasInput;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::GameObject> panelSuccess;
    engine::Ref<engine::GameObject> panelFail;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::GameObject> btnLeft;
    engine::Ref<engine::GameObject> btnRight;
    engine::Ref<engine::GameObject> btnDown;
    engine::Ref<engine::ScrollRect> scrollRect;
    float factorScroll = 0;
    float extend = 0;
    // Entry r holds the marks of grid row r + 1.
    std::vector<TableArray> tableX;
    std::vector<Coordinate> answers;
    std::vector<Coordinate> coordinates;
    int myI = 0;
    int myJ = 0;
    Coordinate lasrPos;
    engine::Ref<engine::GameObject> lasBtn;
    bool isStart = false;
    bool canClick = true;

    void Prepare();
    void Left();
    void Right();
    void Down();
    void Move();
    // Starts the step routine; every caller passes 6 seconds.
    void Moving(float t);
    void CheckAnswer();

    void OnEnable() override { Prepare(); }
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine Step(float t);
    engine::TweenId walk_ = 0;
};

} // namespace vantrel
