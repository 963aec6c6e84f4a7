/*
 * Runs a timed tapping game and a walk over a grid, both built on coroutines. In the first, a
 * repeating timer spawns targets beside a countdown; the targets report taps through the shared
 * `instance` and watch its `state` to learn of the end. In the second, a press changes the cell at
 * once, then a step routine moves the character, decides which buttons may come next and records
 * the cell. Preparing either game resets data and panels but stops no timer or routine, so it
 * relies on OnDisable having done that.
 */
#include "activities/lessons/TapAndPathGames.hpp"

#include "activities/ActivityBase.hpp"
#include "platform/bundle/policy.hpp"
#include "platform/engine/engine.hpp"
#include "platform/core/text.hpp"

namespace vantrel {

namespace {

// Remains in `state` during play as well, since GameStart does not change it.
constexpr const char* kReady = "Ready";
constexpr const char* kEnd = "End";
// A target leaves this long after it appeared, tapped or not.
constexpr float kTargetLife = 10.5f;
// The first target comes this long after the start.
constexpr float kFirstSpawn = 1;

// Sets the whole subtree, because a layer set on an object is not passed on to its children here.
void SetLayerOfTree(engine::GameObject& object, int layer)
{
    object.layer = layer;
    for (const auto& child : object.children())
        SetLayerOfTree(*child, layer);
}

} // namespace

// ---- The tap game ------------------------------------------------------------------------------

void Lesson2_11::Prepare()
{
    score = 0;
    state = kReady;
    canvasMain->SetActive(true);
    btnStart->SetActive(true);
    canvasResult->SetActive(false);
    scoreTextMain->text = "0";
    timeText->text = std::to_string(gameDuration);
}

void Lesson2_11::GameStart()
{
    // Hiding the button keeps a second press from starting another timer and countdown.
    btnStart->SetActive(false);
    // The method is found by its name, so renaming GenModel means changing this string too. With
    // the default delay of 3, targets come at about 1, 4, 7 seconds and so on, the last near 58 of
    // 60.
    InvokeRepeating("GenModel", kFirstSpawn, delaySpawn);
    playRoutine = StartCoroutine(Playing());
}

// The clock reads the full time at the start and still after the first second, then counts down;
// the "01" it writes is replaced by "00" in the same step.
engine::Routine Lesson2_11::Playing()
{
    co_await engine::EndOfFrame{};
    int i = gameDuration;
    while (i > 0) {
        co_await engine::WaitSeconds{1};
        // Written before the decrement: from 60, the first second writes 60, the second 59 and the
        // sixtieth 01. A duration of zero or less skips the loop and ends the game straight away.
        timeText->text = engine::FormatMinDigits(i, 2);
        --i;
    }
    timeText->text = "00";
    EndGame();
}

void Lesson2_11::EndGame()
{
    // This value is what makes the remaining targets remove themselves in their next Update.
    state = kEnd;
    CancelInvoke();
    // EndGame is also a registered operation, so it can come before the time is up; the countdown
    // must then stop, or it would end the game a second time.
    StopCoroutine(playRoutine);
    scoreText->text = engine::FormatGrouped(score);
    canvasResult->SetActive(true);
}

void Lesson2_11::GenModel()
{
    if (models.empty())
        throw std::out_of_range("no target kinds to spawn");
    const int kind = engine::Random::Range(0, static_cast<int>(models.size()));
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* target = engine.Instantiate(*activity::Slot(models, kind), &*modelPos, false);
    // The spawn point's layer, so that a target spawned while the content lies on the lock layer is
    // seen and tapped through the lock camera like the rest of the content.
    SetLayerOfTree(*target, modelPos->gameObject().layer);
    engine.Destroy(target, kTargetLife);
    // Forgets targets already gone, so the list does not grow with every spawn. An untapped target
    // from second 1 leaves at 11.5, so the spawn at 13 drops it and keeps those from 4, 7 and 10.
    std::erase_if(spawned_, [](const engine::Ref<engine::GameObject>& out) { return !out.Get(); });
    spawned_.emplace_back(target);
}

void Lesson2_11::AddScore(bool isCorrect)
{
    // There is no lower limit: with the default points, one correct and one wrong tap give 1 - 2 =
    // -1.
    score += isCorrect ? successScore : failScore;
    scoreTextMain->text = engine::FormatGrouped(score);
}

void Lesson2_11::OnDisable()
{
    CancelInvoke();
    StopAllCoroutines();
    // The engine may already be gone when the component is disabled; the targets are then just
    // forgotten.
    if (engine::Engine* engine = engine::Engine::CurrentOrNull())
        for (const auto& out : spawned_)
            if (engine::GameObject* target = out.Get())
                engine->Destroy(target);
    spawned_.clear();
}

void Lesson2_11::Describe(engine::TypeBuilder<Lesson2_11>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_11, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_11, canvasResult))
        .Field(VANTREL_MEMBER(Lesson2_11, btnStart))
        .Field(VANTREL_MEMBER(Lesson2_11, timeText))
        .Field(VANTREL_MEMBER(Lesson2_11, scoreTextMain))
        .Field(VANTREL_MEMBER(Lesson2_11, scoreText))
        .Field(VANTREL_MEMBER(Lesson2_11, modelPos))
        .Field(VANTREL_MEMBER(Lesson2_11, models))
        .Field(VANTREL_MEMBER(Lesson2_11, score))
        .Field(VANTREL_MEMBER(Lesson2_11, state))
        .Field(VANTREL_MEMBER(Lesson2_11, gameDuration))
        .Field(VANTREL_MEMBER(Lesson2_11, delaySpawn))
        .Field(VANTREL_MEMBER(Lesson2_11, successScore))
        .Field(VANTREL_MEMBER(Lesson2_11, failScore))
        .Op(VANTREL_MEMBER(Lesson2_11, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_11, GameStart))
        .Op(VANTREL_MEMBER(Lesson2_11, GenModel))
        .Op(VANTREL_MEMBER(Lesson2_11, AddScore))
        .Op(VANTREL_MEMBER(Lesson2_11, EndGame));
}

VANTREL_CONTENT_COMPONENT(Lesson2_11)

// The tap on a target: the press itself scores, then the whole target (this child's parent) goes.
void ClickHedgehog::OnMouseDown()
{
    Lesson2_11::instance->AddScore(isCorrect);
    engine::Engine::Current().Destroy(gameObject().parent());
}

// Each target polls the game's state, so EndGame needs no list of targets to clear them. As in the
// tap, the parent is destroyed, which takes this child with it.
void ClickHedgehog::Update()
{
    if (Lesson2_11::instance->state == kEnd)
        engine::Engine::Current().Destroy(gameObject().parent());
}

void ClickHedgehog::Describe(engine::TypeBuilder<ClickHedgehog>& t) { t.Field(VANTREL_MEMBER(ClickHedgehog, isCorrect)); }

VANTREL_CONTENT_COMPONENT(ClickHedgehog)

// ---- The grid path game ------------------------------------------------------------------------

void Coordinate::Describe(engine::RecordBuilder<Coordinate>& t) { t.Field(VANTREL_MEMBER(Coordinate, i)).Field(VANTREL_MEMBER(Coordinate, j)); }

void TableArray::Describe(engine::RecordBuilder<TableArray>& t) { t.Field(VANTREL_MEMBER(TableArray, tableY)); }

void Lesson2_10::Prepare()
{
    // At once; a walk still tweening goes on over it (the hide that stops a game stops the walk).
    engine::TweenAnchoredPosition(character->transform(), {0, 0}, 0);
    coordinates.clear();
    myI = 0;
    myJ = 0;
    lasrPos = {0, 0};
    lasBtn = nullptr;
    isStart = false;
    // A step cut short by hiding never reaches the line that allows clicks again, so it is done
    // here.
    canClick = true;
    btnLeft->SetActive(false);
    btnRight->SetActive(true);
    canvasMain->SetActive(true);
    canvasInput->SetActive(true);
    canvasResult->SetActive(false);
    for (auto& row : tableX)
        for (auto& mark : row.tableY)
            mark->SetEnabled(false);
}

void Lesson2_10::Left()
{
    if (!canClick)
        return;
    // The old cell is saved before the column changes; Step compares the rows to tell a sideways
    // walk from a step down.
    lasrPos = {myI, myJ};
    // Before the first step down no button is remembered, so the pupil may walk back and forth
    // along the top row to choose a starting column.
    if (isStart)
        lasBtn = btnLeft;
    anim->SetInteger("State", 1);
    --myJ;
    Moving(kStepSeconds);
}

void Lesson2_10::Right()
{
    if (!canClick)
        return;
    lasrPos = {myI, myJ};
    if (isStart)
        lasBtn = btnRight;
    anim->SetInteger("State", 2);
    // The column is not checked against the grid here; Step hides the button at each edge to keep
    // it within 0 to 3.
    ++myJ;
    Moving(kStepSeconds);
}

void Lesson2_10::Down()
{
    if (!canClick)
        return;
    // From here on cells are recorded, beginning with the one this step reaches.
    isStart = true;
    lasrPos = {myI, myJ};
    lasBtn = btnDown;
    anim->SetInteger("State", 3);
    ++myI;
    Moving(kStepSeconds);
}

// Plays a step without changing the cell; once the path has started, the current cell is recorded
// again.
void Lesson2_10::Move() { Moving(kStepSeconds); }

void Lesson2_10::Moving(float t) { StartCoroutine(Step(t)); }

// Clicks stay blocked for the whole wait, which outlasts the walk by half a second, so the next
// step starts from a character at rest.
engine::Routine Lesson2_10::Step(float t)
{
    canClick = false;
    anim->SetTrigger("Action");
    // Rows grow downwards while y grows upwards, hence the minus: row 2, column 3 lies at x 273, y
    // -80.
    walk_ = engine::TweenAnchoredPosition(character->transform(), {kColumnWidth * myJ, -kRowHeight * myI},
                                          kWalkSeconds);
    co_await engine::WaitSeconds{t};
    if (myJ == 0) {
        btnLeft->SetActive(false);
        btnRight->SetActive(true);
    } else if (myJ == 3) {
        btnRight->SetActive(false);
        btnLeft->SetActive(true);
    } else {
        btnLeft->SetActive(true);
        btnRight->SetActive(true);
    }
    // Once the path has started a sideways walk cannot turn back on the same row.
    if (lasrPos.i == myI) {
        // Runs after the edge rules, so it can only take a button away. Walking right from column
        // 1 to 2 on row 1 hides the left button and leaves right and down; the next step down
        // offers both sides again.
        if (lasBtn == btnLeft)
            btnRight->SetActive(false);
        if (lasBtn == btnRight)
            btnLeft->SetActive(false);
    }
    if (isStart) {
        // The last row ends the game without being recorded or marked, so the expected path must
        // stop at row 6.
        if (myI == kLastRow) {
            CheckAnswer();
        } else {
            // Sideways steps count too: down to row 1, column 0 and then right records {1, 0} and
            // {1, 1}, and the second mark is entry 1 of `tableX[0]`.
            coordinates.push_back({myI, myJ});
            activity::Slot(activity::Slot(tableX, static_cast<size_t>(myI - 1)).tableY, static_cast<size_t>(myJ))
                ->SetEnabled(true);
        }
    }
    canClick = true;
}

void Lesson2_10::CheckAnswer()
{
    // Equal means the same cells in the same order and number, so a single extra sideways step
    // fails.
    const bool success = coordinates == answers;
    panelSuccess->SetActive(success);
    panelFail->SetActive(!success);
    canvasInput->SetActive(false);
    canvasResult->SetActive(true);
}

void Lesson2_10::Update()
{
    // Read from the character's position every frame, so the view follows the tween smoothly
    // instead of jumping from cell to cell.
    scrollRect->SetVerticalNormalizedPosition(extend + character->transform().localPosition().y * factorScroll);
}

void Lesson2_10::OnDisable()
{
    StopAllCoroutines();
    // The tween runs apart from the coroutine, so stopping the routine alone would leave the
    // character moving.
    engine::KillTween(walk_);
    walk_ = 0;
}

void Lesson2_10::Describe(engine::TypeBuilder<Lesson2_10>& t)
{
    t.Field(VANTREL_MEMBER(Lesson2_10, canvasMain))
        .Field(VANTREL_MEMBER(Lesson2_10, canvasInput))
        .Field(VANTREL_MEMBER(Lesson2_10, canvasResult))
        .Field(VANTREL_MEMBER(Lesson2_10, panelSuccess))
        .Field(VANTREL_MEMBER(Lesson2_10, panelFail))
        .Field(VANTREL_MEMBER(Lesson2_10, anim))
        .Field(VANTREL_MEMBER(Lesson2_10, character))
        .Field(VANTREL_MEMBER(Lesson2_10, btnLeft))
        .Field(VANTREL_MEMBER(Lesson2_10, btnRight))
        .Field(VANTREL_MEMBER(Lesson2_10, btnDown))
        .Field(VANTREL_MEMBER(Lesson2_10, scrollRect))
        .Field(VANTREL_MEMBER(Lesson2_10, factorScroll))
        .Field(VANTREL_MEMBER(Lesson2_10, extend))
        .Field(VANTREL_MEMBER(Lesson2_10, tableX))
        .Field(VANTREL_MEMBER(Lesson2_10, answers))
        .Field(VANTREL_MEMBER(Lesson2_10, coordinates))
        .Field(VANTREL_MEMBER(Lesson2_10, myI))
        .Field(VANTREL_MEMBER(Lesson2_10, myJ))
        .Field(VANTREL_MEMBER(Lesson2_10, lasrPos))
        .Field(VANTREL_MEMBER(Lesson2_10, lasBtn))
        .Field(VANTREL_MEMBER(Lesson2_10, isStart))
        .Field(VANTREL_MEMBER(Lesson2_10, canClick))
        .Op(VANTREL_MEMBER(Lesson2_10, Prepare))
        .Op(VANTREL_MEMBER(Lesson2_10, Left))
        .Op(VANTREL_MEMBER(Lesson2_10, Right))
        .Op(VANTREL_MEMBER(Lesson2_10, Down))
        .Op(VANTREL_MEMBER(Lesson2_10, Move))
        .Op(VANTREL_MEMBER(Lesson2_10, Moving))
        .Op(VANTREL_MEMBER(Lesson2_10, CheckAnswer));
}

VANTREL_CONTENT_COMPONENT(Lesson2_10)

} // namespace vantrel
