// The number-tile puzzles through the pointer: the sum squares' lines re-summed at every drop, tiles
// exchanged, a board reset when it is shown, and the number-tile check's colours and panels.

#include "activities/lessons/NumberTiles.hpp"

#include "../support/ActivityFixture.hpp"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace testing_support::scene;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// The Image draws the tile and the SudokuItem carries its number in n. A tile is 100 units wide
// and a cell 120, so a tile centred on a cell leaves a border of 10 units on each side.
Node Tile(const std::string& name, Vec2 at, int n)
{
    return Rect(name, at, {100, 100}).With(Component("Image")).With(Component("SudokuItem").Set("n", n));
}

// In SumSquares the cells' centres lie 200 apart, so a width of 120 leaves 80 units between
// neighbours. The centre of one cell, where Put drops a tile, therefore lies inside no other cell.
Node Cell(const std::string& name, Vec2 at)
{
    return Rect(name, at, {120, 120}).With(Component("Image")).With(Component("SudokuCell"));
}

// These two must stay equal to the colorRight and colorWrong lists that both scenes below give
// their components. The tests compare whole colours with ==, so changing one side alone breaks the
// colour checks.
const Color kRight{0, 1, 0, 1};
const Color kWrong{1, 0, 0, 1};


// A chooser with one board of three cells A, B, C in a row and two lines, A + B and B + C, each to
// reach 3; the tiles are 1, 2 and 1 (A = 1, B = 2, C = 1 solves it). The other board is left empty.
Node SumSquares()
{
    const std::string b = "Sudoku/Board3/";
    // The name is used twice: for the line object itself and inside the path to its own Sum child.
    // SudokuSum receives its text and its cells as scene paths, so renaming a board, line or cell
    // means changing those paths too.
    auto line = [&](const std::string& name, Vec2 at, std::vector<std::string> cells) {
        return Rect(name, at, {80, 80})
            .With(Component("Image"))
            .With(Component("SudokuSum").Set("sumText", b + name + "/Sum").Set("sumCells", cells))
            .Child(Object("Sum").With(Component("Text")));
    };
    return Object("Sudoku")
        .Set("rect", {{"sizeDelta", {1080, 1920}}})
        .With(Component("Canvas"))
        .With(Component("Lesson2_7_Sudoku")
                  .Set("canvasMain", "Sudoku/Main")
                  .Set("canvasResult", "Sudoku/Result")
                  .Set("canvas3", "Sudoku/Board3")
                  .Set("canvas4", "Sudoku/Board4"))
        .Children({
            Object("Main"),
            Object("Result"),
            Object("Board3")
                .With(Component("SudokuSystem")
                          .Set("colorRight", {0, 1, 0, 1})
                          .Set("colorWrong", {1, 0, 0, 1})
                          .Set("answerN", 3)
                          .Set("allSudokuLine", {b + "Line1", b + "Line2"})
                          .Set("allSudokuItems", {b + "T1", b + "T2", b + "T3"}))
                .Children({
                    Cell("A", {-200, 200}),
                    Cell("B", {0, 200}),
                    Cell("C", {200, 200}),
                    line("Line1", {-400, 500}, {b + "A", b + "B"}),
                    line("Line2", {400, 500}, {b + "B", b + "C"}),
                    Tile("T1", {-200, -300}, 1),
                    Tile("T2", {0, -300}, 2),
                    Tile("T3", {200, -300}, 1),
                }),
            Object("Board4"),
        });
}

class NumberTilesTest : public ActivityTest {
protected:
    vantrel::SudokuItem& TileOf(const std::string& path) { return *On<vantrel::SudokuItem>(path); }
    // Both pixels are worked out before the drag starts, from where the two objects stand at that
    // moment. So a tile can be put again from wherever its last drop left it, and the target may
    // be a cell or another tile.
    void Put(const std::string& tile, const std::string& onto) { Drag(Pixel(At(tile)->transform()), Pixel(At(onto)->transform())); }
    std::string Sum(int line) { return On<engine::Text>("Sudoku/Board3/Line" + std::to_string(line) + "/Sum")->text; }
    Color LineColour(int line) { return On<engine::Image>("Sudoku/Board3/Line" + std::to_string(line))->color; }
};

} // namespace

TEST_F(NumberTilesTest, every_drop_re_sums_every_line_and_all_lines_right_show_the_result)
{
    Open(Objects({SumSquares()}));
    EXPECT_TRUE(Shown("Sudoku/Main"));
    // The scene writes Board3 as active, so finding it hidden here shows that the chooser closed
    // it at the start. The board has to be opened by SetSudoku3 before a tile on it can be
    // dragged.
    EXPECT_FALSE(Shown("Sudoku/Board3"));
    Call("Sudoku", "SetSudoku3");
    Frames(1);
    const std::string b = "Sudoku/Board3/";
    EXPECT_EQ(Sum(1), "0");
    EXPECT_EQ(Sum(2), "0");
    // Nothing is placed yet, so the line's sum is 0 against an answer of 3, and it already has the
    // wrong colour.
    EXPECT_TRUE(LineColour(1) == kWrong);

    Put(b + "T2", b + "A");
    EXPECT_EQ(Sum(1), "2") << "a line with an empty cell sums its filled cells";
    EXPECT_EQ(Sum(2), "0");
    // Tile 1 on the placed tile 2: they exchange, tile 2 going to tile 1's start in the tray.
    Vec3 start1 = At(b + "T1")->transform().position();
    Put(b + "T1", b + "T2");
    EXPECT_EQ(TileOf(b + "T1").cell.Get(), On<vantrel::SudokuCell>(b + "A"));
    EXPECT_EQ(TileOf(b + "T2").cell.Get(), nullptr);
    EXPECT_EQ(At(b + "T2")->transform().position(), start1);
    EXPECT_EQ(Sum(1), "1");
    // Tile 2 comes from the tray place it was sent to. With A = 1, B = 2 and C = 1, both lines
    // reach 3, and only then is the result expected.
    Put(b + "T2", b + "B");
    Put(b + "T3", b + "C");
    EXPECT_EQ(Sum(1), "3");
    EXPECT_EQ(Sum(2), "3");
    EXPECT_TRUE(LineColour(1) == kRight);
    EXPECT_TRUE(LineColour(2) == kRight);
    EXPECT_TRUE(Shown("Sudoku/Result"));
    for (const char* tile : {"T1", "T2", "T3"})
        EXPECT_EQ(At(b + tile)->transform().parent(), &At("Sudoku/Board3")->transform()) << "tiles never change parent";

    // Breaking a line recolours it; the result stays. Tile 2 and tile 1 exchange: B + C is 2.
    Put(b + "T2", b + "T1");
    EXPECT_EQ(Sum(2), "2");
    EXPECT_TRUE(LineColour(2) == kWrong);
    EXPECT_TRUE(Shown("Sudoku/Result"));
}

TEST_F(NumberTilesTest, showing_a_board_again_puts_every_tile_back_and_every_line_at_zero)
{
    Open(Objects({SumSquares()}));
    const std::string b = "Sudoku/Board3/";
    Call("Sudoku", "SetSudoku3");
    Frames(1);
    // The start is read after the board has been shown and has run a frame, so it is the place
    // that a later showing must restore.
    Vec3 start = At(b + "T2")->transform().position();
    Put(b + "T2", b + "B");
    EXPECT_EQ(Sum(1), "2");
    Call("Sudoku", "Prepare");
    Call("Sudoku", "SetSudoku3");
    Frames(1);
    EXPECT_EQ(At(b + "T2")->transform().position(), start);
    EXPECT_EQ(TileOf(b + "T2").cell.Get(), nullptr);
    // A placement is recorded on both sides, as the tile's cell and as the cell's item. The reset
    // has to clear both, or the cell would still count a tile that has gone back.
    EXPECT_EQ(On<vantrel::SudokuCell>(b + "B")->item.Get(), nullptr);
    EXPECT_EQ(Sum(1), "0");
    EXPECT_EQ(Sum(2), "0");
}

// The number-tile check: cells C1 and C2 expect 1 and 2; the tiles are 1, 2 and 3.
Node TileCheck()
{
    // The answer list runs parallel to the cells list: C1 expects 1 and C2 expects 2. Tile 3
    // matches neither entry, so it gives a wrong placement in whichever cell it lands.
    const std::string m = "Check/Main/";
    return Object("Check")
        .Set("rect", {{"sizeDelta", {1080, 1920}}})
        .With(Component("Canvas"))
        .With(Component("Lesson2_9")
                  .Set("canvasMain", "Check/Main")
                  .Set("canvasResult", "Check/Result")
                  .Set("panelSuccess", "Check/Result/Success")
                  .Set("panelFailed", "Check/Result/Failed")
                  .Set("colorRight", {0, 1, 0, 1})
                  .Set("colorWrong", {1, 0, 0, 1})
                  .Set("cells", {m + "C1", m + "C2"})
                  .Set("answer", {1, 2})
                  .Set("items", {m + "T1", m + "T2", m + "T3"}))
        .Children({
            Rect("Main", {0, 0}, {1080, 1920}).Children({
                Cell("C1", {-150, 200}),
                Cell("C2", {150, 200}),
                Tile("T1", {-200, -300}, 1),
                Tile("T2", {0, -300}, 2),
                Tile("T3", {200, -300}, 3),
            }),
            Object("Result").Children({Object("Success"), Object("Failed")}),
        });
}

TEST_F(NumberTilesTest, the_check_colours_placed_tiles_and_shows_a_panel_only_when_every_cell_is_filled)
{
    Open(Objects({TileCheck()}));
    const std::string m = "Check/Main/";
    auto colour = [&](const char* tile) { return On<engine::Image>(m + tile)->color; };
    Put(m + "T1", m + "C1");
    // The log is cleared before the check, so that the searches for "Win" and "Failed" see only
    // what this one call wrote.
    app->log.Clear();
    Call("Check", "CheckAnswer");
    // Colouring does not wait for a full board: tile 1 is compared with its own cell's answer, 1,
    // and turns right while C2 is still empty. Only the panel waits for the last cell.
    EXPECT_TRUE(colour("T1") == kRight);
    EXPECT_FALSE(Shown("Check/Result")) << "one cell is still empty";
    EXPECT_FALSE(app->log.Contains("Win"));
    EXPECT_FALSE(app->log.Contains("Failed"));

    Put(m + "T3", m + "C2");
    Call("Check", "CheckAnswer");
    // Tile 3 lies in C2, whose answer is 2. Now that both cells are filled, one wrong tile is
    // enough for the failed panel.
    EXPECT_TRUE(colour("T3") == kWrong);
    EXPECT_TRUE(Shown("Check/Result/Failed"));
    EXPECT_FALSE(Shown("Check/Result/Success"));
    EXPECT_TRUE(app->log.Contains("Failed"));

    // Retrying keeps the arrangement and the colours; tile 2 on tile 3 takes its cell.
    At("Check")->SetActive(false);
    At("Check")->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Shown("Check/Result"));
    EXPECT_TRUE(colour("T3") == kWrong);
    Put(m + "T2", m + "T3");
    EXPECT_EQ(On<vantrel::SudokuCell>(m + "C2")->item.Get(), &TileOf(m + "T2"));
    app->log.Clear();
    Call("Check", "CheckAnswer");
    EXPECT_TRUE(app->log.Contains("Win"));
    EXPECT_TRUE(Shown("Check/Result/Success"));
    // The failed panel was shown by the earlier check, so the winning check has to hide it as well
    // as show the other one.
    EXPECT_FALSE(Shown("Check/Result/Failed"));
    EXPECT_TRUE(colour("T2") == kRight);
}
