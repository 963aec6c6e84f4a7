// The number-tile puzzles: tiles with numbers are dragged into the cells of a board.
//
// The sum squares (`Lesson2_7_Sudoku` choosing one of two boards, each a `SudokuSystem`): every line
// of a board shows the sum of its tiles, coloured right when it equals the board's target; when every
// line is right the chooser's result canvas shows. Showing a board puts its tiles back at their start
// places.
//
// The number-tile check (`Lesson2_9`): a check button colours each placed tile right or wrong against
// the number expected in its cell and, when every cell is filled, shows a success or a failure panel.
//
// Tiles are dragged and dropped as board pieces (activities/BoardPiece.hpp): unlike the sticks they
// never change parent nor turn, and after a drop the board shown last re-sums its lines.
#pragma once

#include "activities/BoardPiece.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/ui/ui.hpp"

#include <vector>

namespace vantrel {

class SudokuItem;

class SudokuCell : public activity::BoardCell<SudokuItem> {
public:
    static void Describe(engine::TypeBuilder<SudokuCell>& t);
};

class SudokuItem : public activity::BoardPiece<SudokuItem, SudokuCell> {
public:
    static void Describe(engine::TypeBuilder<SudokuItem>& t);
    // The tile whose drag began last; kept after the drag ends.
    inline static engine::Ref<SudokuItem> instance;

    engine::Vec3 firstPos;
    int n = 0;

    void SetFirstStep() { firstPos = transform().localPosition(); }
    void Reset();

private:
    void TradePlaces(SudokuItem& other) override;
    void MoveInto(SudokuCell& target) override;
    void GoBack() override;
    void Dropped() override;
};
VANTREL_STATIC(SudokuItem, instance)

class SudokuSum : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SudokuSum>& t);
    engine::Ref<engine::Text> sumText;
    std::vector<engine::Ref<SudokuCell>> sumCells;
    engine::Ref<engine::Image> image;

    void Awake() override { image = GetComponent<engine::Image>(); }
    int CheckSum();
    void SetCorrect(bool isCorrect);
};

class SudokuSystem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SudokuSystem>& t);
    // The board shown last; the tiles re-sum it after every drop.
    inline static engine::Ref<SudokuSystem> instance;

    engine::Color colorRight;
    engine::Color colorWrong;
    int answerN = 0;
    std::vector<engine::Ref<SudokuSum>> allSudokuLine;
    std::vector<engine::Ref<SudokuItem>> allSudokuItems;
    bool firstTime = false;

    void Awake() override;
    void OnEnable() override { Prepare(); }
    void Prepare();
    void CheckAnswer();
};
VANTREL_STATIC(SudokuSystem, instance)

class Lesson2_7_Sudoku : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_7_Sudoku>& t);
    inline static engine::Ref<Lesson2_7_Sudoku> instance;

    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::GameObject> canvas3;
    engine::Ref<engine::GameObject> canvas4;

    void Awake() override { instance = this; }
    void OnEnable() override { Prepare(); }
    void SetSudoku3();
    void SetSudoku4();
    void Prepare();
};
VANTREL_STATIC(Lesson2_7_Sudoku, instance)

class Lesson2_9 : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_9>& t);
    inline static engine::Ref<Lesson2_9> instance;

    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::GameObject> panelSuccess;
    engine::Ref<engine::GameObject> panelFailed;
    engine::Color colorRight;
    engine::Color colorWrong;
    std::vector<engine::Ref<SudokuCell>> cells;
    std::vector<int> answer;
    std::vector<engine::Ref<SudokuItem>> items;
    bool firstTime = false;

    void Awake() override;
    void OnEnable() override { Prepare(); }
    void Prepare();
    void CheckAnswer();
};
VANTREL_STATIC(Lesson2_9, instance)

} // namespace vantrel
