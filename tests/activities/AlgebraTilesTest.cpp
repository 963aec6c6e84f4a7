// The algebra-tile rectangle through the pointer: tiles dragged over the grid's 2D volumes, placed
// only when every square lies over a free cell of its own, the win check, the stick's turn, and the
// reset when the activity is shown again.

#include "activities/lessons/AlgebraTiles.hpp"

#include "../support/ActivityFixture.hpp"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace testing_support::scene;
using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// A tile of unit squares: `squares` gives each square's offset in cells from the tile's first square
// (x right, y down), `size` the squares' side in pixels.
struct TileSpec {
    std::string name;
    std::vector<Vec2> squares;
    // Width and height in cells, handed to every BlockItem of the tile. A stick gives 0, 0 because
    // its squares get theirs from its turn on placing: 1, 4 upright and 4, 1 after SwapRot.
    int i, j;
    bool isStick = false;
    float size = 100;
};

constexpr float kCell = 100;
// The grid's first cell (row 0, column 0) lies here on the canvas; rows go down, columns right.
constexpr Vec2 kGrid{-150, 500};

std::string CellPath(int r, int c) { return "Rect/Main/Grid/R" + std::to_string(r) + "C" + std::to_string(c); }

// Builds the whole activity as a scene tree. Components refer to objects by path, so the loops
// collect the nodes and, in step with them, the paths that the fields of the lesson and the groups
// need.
Node Content(int rows, int columns, const std::vector<TileSpec>& tiles, bool portrait = true)
{
    std::vector<Node> cells;
    Json grid = Json::array();
    for (int r = 0; r < rows; ++r) {
        Json row = Json::array();
        for (int c = 0; c < columns; ++c) {
            // y shrinks as the row grows, so R1C1 lies at (-50, 400). The trigger fills its cell
            // exactly, and neighbouring volumes meet at their edges.
            cells.push_back(Rect("R" + std::to_string(r) + "C" + std::to_string(c), {kGrid.x + c * kCell, kGrid.y - r * kCell}, {kCell, kCell})
                                .Set("tag", "BlockCell")
                                .With(Component("Image"))
                                .With(Component("BoxCollider2D").Set("size", {kCell, kCell}).Set("isTrigger", true))
                                .With(Component("BlockCell")));
            row.push_back(CellPath(r, c));
        }
        grid.push_back({{"cells", row}});
    }
    std::vector<Node> tray;
    Json groups = Json::array();
    // Tiles stand 250 apart, more than the two cells of a domino: one at -400 covers -450 to -250,
    // and the next starts at -200.
    float x = -400;
    for (const TileSpec& t : tiles) {
        std::vector<Node> squares;
        Json blocks = Json::array();
        std::string path = t.isStick ? "Rect/Main/Tray/Panel4_1/" + t.name : "Rect/Main/Tray/" + t.name;
        for (size_t k = 0; k < t.squares.size(); ++k) {
            std::string name = "B" + std::to_string(k);
            // Offsets count downwards, so y is negated: {0, 3} lies 300 pixels below the first
            // square.
            squares.push_back(Rect(name, {t.squares[k].x * kCell, -t.squares[k].y * kCell}, {t.size, t.size})
                                  .With(Component("Image"))
                                  .With(Component("BoxCollider2D").Set("size", {t.size, t.size}))
                                  .With(Component("BlockItem").Set("i", t.i).Set("j", t.j).Set("isStick", t.isStick)));
            blocks.push_back(path + "/" + name);
        }
        // Inside Panel4_1 a stick lies at 0, since the panel itself takes the tray position.
        // Turning the panel then turns the stick about its first square.
        Node tile = Rect(t.name, {t.isStick ? 0 : x, 0}, {kCell, kCell}).With(Component("BlockGroup").Set("blocks", blocks)).Children(squares);
        tray.push_back(t.isStick ? Rect("Panel4_1", {x, 0}, {kCell, kCell}).Child(tile) : tile);
        groups.push_back(path);
        x += 250;
    }
    // Only the last tile is asked whether it is a stick, so a stick has to come last in `tiles` or
    // panel4_1 stays null. Result starts inactive, which lets the tests read its appearing as a
    // verdict.
    return Object("Rect")
        .Set("rect", {{"sizeDelta", {1080, 1920}}})
        .With(Component("Canvas"))
        .With(Component("Lesson2_8")
                  .Set("canvasMain", "Rect/Main")
                  .Set("canvasInput", "Rect/Input")
                  .Set("canvasResult", "Rect/Result")
                  .Set("panelSuccess", "Rect/Result/Success")
                  .Set("panelFailed", "Rect/Result/Failed")
                  .Set("panel4_1", tiles.empty() || !tiles.back().isStick ? Json(nullptr) : Json("Rect/Main/Tray/Panel4_1"))
                  .Set("isPotrait", portrait)
                  .Set("blockGroups", groups)
                  .Set("cell2Ds", grid))
        .Children({
            Rect("Main", {0, 0}, {1080, 1920}).Children({Object("Grid").Children(cells), Rect("Tray", {0, -500}, {100, 100}).Children(tray)}),
            Object("Input"),
            Object("Result").Inactive().Children({Object("Success"), Object("Failed")}),
        });
}

const TileSpec kDominoA{"DominoA", {{0, 0}, {1, 0}}, 2, 1};
const TileSpec kDominoB{"DominoB", {{0, 0}, {1, 0}}, 2, 1};
const TileSpec kUnit1{"Unit1", {{0, 0}}, 1, 1};
const TileSpec kUnit2{"Unit2", {{0, 0}}, 1, 1};

const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

class AlgebraTilesTest : public ActivityTest {
protected:
    void Start(int rows, int columns, const std::vector<TileSpec>& tiles, bool portrait = true)
    {
        Open(Objects({Content(rows, columns, tiles, portrait)}));
    }
    vantrel::BlockGroup& Tile(const std::string& name)
    {
        return *engine::GameObject::Find(name)->GetComponent<vantrel::BlockGroup>();
    }
    vantrel::BlockCell& Cell(int r, int c) { return *On<vantrel::BlockCell>(CellPath(r, c)); }
    Vec2 CellPixel(int r, int c) { return Pixel(Cell(r, c).transform()); }
    // The tile's first square goes to the cell's centre (or `offset` beside it).
    void DropOn(const std::string& tile, int r, int c, Vec2 offset = {})
    {
        // The tile is held at its first square's centre, so the drop point decides that square's
        // place and the others keep their offsets from it.
        Drag(Pixel(Tile(tile).blocks.front()->transform()), CellPixel(r, c) + offset);
    }
    // Where the local x axis points, which shows a turn in the canvas plane as a plain vector: (1,
    // 0, 0) unturned, (0, -1, 0) after -90 degrees.
    static Vec3 Heading(const engine::Transform& t) { return t.rotation() * Vec3{1, 0, 0}; }
    Color Colour(int r, int c) { return Cell(r, c).GetComponent<engine::Image>()->color; }
};

} // namespace

TEST_F(AlgebraTilesTest, a_tile_over_free_cells_is_placed_square_by_square_into_them)
{
    Start(2, 2, {kDominoA, kDominoB});
    vantrel::BlockGroup& domino = Tile("DominoA");
    Vec3 start = domino.transform().position();
    DropOn("DominoA", 0, 0);
    for (int c = 0; c < 2; ++c) {
        // Square c belongs in column c, as the domino was dropped by its first square on (0, 0).
        // The cell's item, the square's parent and its position all have to agree.
        vantrel::BlockItem& square = *domino.blocks[c];
        EXPECT_EQ(Cell(0, c).item.Get(), &square);
        EXPECT_EQ(square.transform().parent(), &Cell(0, c).transform());
        EXPECT_EQ(square.transform().position(), Cell(0, c).transform().position());
    }
    EXPECT_EQ(domino.transform().position(), start) << "the emptied tile stays at its tray place";
    EXPECT_FALSE(Shown("Rect/Result")) << "a row is still empty";
    EXPECT_FALSE(app->log.Contains("Win"));
    EXPECT_FALSE(app->log.Contains("Failed"));
}

TEST_F(AlgebraTilesTest, a_tile_with_a_square_over_a_taken_cell_or_off_the_grid_goes_back_whole)
{
    // Unit1 holds (0, 1). At (0, 0) the domino covers a free cell and that taken one; at (1, 1) it
    // covers a free cell and column 2, which a 2 by 2 grid lacks. With one good square each time,
    // a half placed tile would show.
    struct Case {
        const char* what;
        int r, c;
    } cases[] = {{"one square over the taken cell", 0, 0}, {"one square off the grid", 1, 1}};
    for (const auto& k : cases) {
        // A new app for each case, so no placed tile is left over. The pair stays balanced with
        // the framework's own SetUp before and TearDown after the test body.
        TearDown();
        SetUp();
        Start(2, 2, {kUnit1, kDominoA});
        DropOn("Unit1", 0, 1);
        vantrel::BlockGroup& domino = Tile("DominoA");
        Vec3 start = domino.transform().position();
        DropOn("DominoA", k.r, k.c);
        EXPECT_EQ(domino.transform().position(), start) << k.what;
        for (const auto& square : domino.blocks)
            EXPECT_EQ(square->transform().parent(), &domino.transform()) << k.what;
        EXPECT_EQ(Cell(0, 0).item.Get(), nullptr) << k.what;
        EXPECT_EQ(Cell(1, 1).item.Get(), nullptr) << k.what;
        EXPECT_EQ(Cell(0, 1).item.Get(), Tile("Unit1").blocks.front().Get()) << k.what;
    }
}

TEST_F(AlgebraTilesTest, two_squares_of_a_tile_over_one_cell_send_the_tile_back)
{
    // Two half squares side by side: both lie over one cell only.
    const TileSpec halves{"Halves", {{-0.25f, 0}, {0.25f, 0}}, 1, 1, false, 50};
    Start(1, 2, {halves});
    vantrel::BlockGroup& tile = Tile("Halves");
    Vec3 start = tile.transform().position();
    DropOn("Halves", 0, 0);
    // Both squares name (0, 0) as tmpCell after the drop, yet the cell's own item stays null:
    // neither is let in, not even the first.
    EXPECT_EQ(tile.blocks[0]->tmpCell.Get(), &Cell(0, 0));
    EXPECT_EQ(tile.blocks[1]->tmpCell.Get(), &Cell(0, 0));
    EXPECT_EQ(Cell(0, 0).item.Get(), nullptr);
    EXPECT_EQ(tile.transform().position(), start);
    for (const auto& square : tile.blocks)
        EXPECT_EQ(square->transform().parent(), &tile.transform());
}

TEST_F(AlgebraTilesTest, cells_light_green_when_free_and_red_when_taken_while_a_tile_passes_over_them)
{
    Start(1, 3, {kUnit1, kDominoA});
    DropOn("Unit1", 0, 0);
    // The pointer is driven by hand here because the colours have to be read while the button is
    // still down.
    auto& input = app->engine->input();
    Vec2 from = Pixel(Tile("DominoA").blocks.front()->transform());
    input.QueueMouse(0, true, from);
    Frames(1);
    // The domino's squares over the taken cell (0, 0) and the free cell (0, 1).
    for (int step = 1; step <= 6; ++step) {
        // Six even steps with a frame each, the last exactly on the cell. The cast matters: in
        // whole numbers step / 6 would be 0 up to the fifth step.
        input.QueueMouseMove(from + (CellPixel(0, 0) - from) * (static_cast<float>(step) / 6));
        Frames(1);
    }
    Frames(2);
    EXPECT_TRUE(Colour(0, 0) == kRed);
    EXPECT_TRUE(Colour(0, 1) == kGreen);
    EXPECT_TRUE(Colour(0, 2) == kWhite);
    // One cell on: (0, 1) and (0, 2), both free; (0, 0) is left.
    input.QueueMouseMove(CellPixel(0, 1));
    Frames(3);
    EXPECT_TRUE(Colour(0, 1) == kGreen);
    EXPECT_TRUE(Colour(0, 2) == kGreen);
    // Released where it was held, the tile goes into (0, 1) and (0, 2), so its second square ends
    // up in the last cell.
    input.QueueMouse(0, false, CellPixel(0, 1));
    Frames(1);
    EXPECT_EQ(Cell(0, 2).item.Get(), Tile("DominoA").blocks[1].Get());
}

TEST_F(AlgebraTilesTest, the_full_grid_wins_only_when_each_column_keeps_one_width_and_each_row_one_height)
{
    // Both lists fill the 2 by 2 grid. Two stacked dominoes give each column i = 2 twice; a domino
    // above two units gives it 2 and then 1, so that full grid fails.
    struct Case {
        std::vector<TileSpec> tiles;
        const char* verdict;
        const char* panel;
    } cases[] = {
        {{kDominoA, kDominoB}, "Win", "Rect/Result/Success"},
        {{kDominoA, kUnit1, kUnit2}, "Failed", "Rect/Result/Failed"},
    };
    for (const auto& k : cases) {
        TearDown();
        SetUp();
        Start(2, 2, k.tiles);
        DropOn(k.tiles[0].name, 0, 0);
        // The first tile took row 0. Tile t goes to row 1, column t - 1, so the units land in (1,
        // 0) and (1, 1).
        for (size_t t = 1; t < k.tiles.size(); ++t)
            DropOn(k.tiles[t].name, 1, static_cast<int>(t - 1));
        EXPECT_TRUE(app->log.Contains(k.verdict)) << k.verdict;
        EXPECT_TRUE(Shown("Rect/Result")) << k.verdict;
        EXPECT_TRUE(Shown(k.panel)) << k.verdict;
        // One verdict in the whole log: a check that also spoke before the grid was full would
        // raise the count.
        EXPECT_EQ(app->log.Count("Win") + app->log.Count("Failed"), 1u) << k.verdict;
    }
}

TEST_F(AlgebraTilesTest, the_stick_counts_by_its_turn_when_placed_and_the_turn_survives_a_reset)
{
    const TileSpec stick{"Stick", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 0, 0, true};
    // Landscape: one row of four cells.
    Start(1, 4, {stick});
    auto& root = *On<vantrel::Lesson2_8>("Rect");
    engine::Transform& panel = At("Rect/Main/Tray/Panel4_1")->transform();
    Call("Rect", "SwapRot");
    EXPECT_FALSE(root.isPotrait);
    EXPECT_EQ(Heading(panel), (Vec3{0, -1, 0})) << "turned by -90 degrees about the view axis";
    Frames(1);
    // The turned stick runs from its first square to the left.
    DropOn("Stick", 0, 3);
    // Square k lies k cells below the first until the -90 degree turn carries it k cells to the
    // left. With the first square dropped on column 3, square k fills column 3 - k, and all four
    // cells are taken.
    for (int c = 0; c < 4; ++c) {
        auto* square = Cell(0, c).item.Get();
        ASSERT_NE(square, nullptr) << c;
        EXPECT_EQ(square->i, 4);
        EXPECT_EQ(square->j, 1);
    }
    EXPECT_TRUE(app->log.Contains("Win"));

    // Showing the activity again is what resets it: the result hidden, the cells empty and white,
    // the squares back under their tile.
    At("Rect")->SetActive(false);
    At("Rect")->SetActive(true);
    Frames(2);
    EXPECT_FALSE(Shown("Rect/Result"));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Cell(0, c).item.Get(), nullptr);
        EXPECT_TRUE(Colour(0, c) == kWhite);
    }
    EXPECT_EQ(Tile("Stick").blocks[3]->transform().parent(), &Tile("Stick").transform());
    EXPECT_FALSE(root.isPotrait) << "the turn survives the reset";
    EXPECT_TRUE(app->log.Contains("Cell 1"));

    Call("Rect", "SwapRot");
    EXPECT_TRUE(root.isPotrait);
    EXPECT_EQ(Heading(panel), (Vec3{1, 0, 0}));
}

TEST_F(AlgebraTilesTest, a_portrait_stick_counts_one_wide_and_four_high)
{
    const TileSpec stick{"Stick", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 0, 0, true};
    // Without SwapRot the same stick hangs down from its first square, so square r fills row r.
    Start(4, 1, {stick});
    DropOn("Stick", 0, 0);
    for (int r = 0; r < 4; ++r) {
        auto* square = Cell(r, 0).item.Get();
        ASSERT_NE(square, nullptr) << r;
        EXPECT_EQ(square->i, 1);
        EXPECT_EQ(square->j, 4);
    }
}
