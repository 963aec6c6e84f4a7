// Algebra tiles dragged over the grid: 60 unit squares (fifteen tiles of two by two) move over a
// grid of 10 x 10 cells carrying 2D volumes, the cells lighting as the squares pass. A whole engine
// frame (one fixed step: the boxes follow their objects, Bullet's collision pass, the pairs compared
// with the last step's, the reports delivered to the squares, which colour the cells; then the
// frame's other phases) side by side with the 2D world's own step: Bullet's collision pass over the
// same boxes, given the same poses straight.
#include "activities/lessons/AlgebraTiles.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/ui/ui.hpp"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kGrid = 10;
constexpr float kCell = 100;
constexpr int kTiles = 15;

std::string Named(const char* stem, int k)
{
    std::string name(stem);
    name += std::to_string(k);
    return name;
}

struct Board {
    Engine engine{EngineOptions{.frameTime = 0.02}};
    std::vector<Transform*> tiles;
    std::vector<Collider2D*> squares;
    std::vector<Vec2> squareOffsets;
    long long frame = 0;

    Board()
    {
        auto* canvas = engine.CreateGameObject("Rect");
        canvas->transform().isRect = true;
        canvas->transform().sizeDelta = {1080, 1920};
        canvas->AddComponent<Canvas>();
        for (int r = 0; r < kGrid; ++r)
            for (int c = 0; c < kGrid; ++c) {
                auto* cell = engine.CreateGameObject(Named("Cell", r * kGrid + c), &canvas->transform());
                cell->tag = "BlockCell";
                cell->transform().isRect = true;
                cell->transform().sizeDelta = {kCell, kCell};
                cell->transform().SetLocalPosition({-450 + c * kCell, 450 - r * kCell, 0});
                cell->AddComponent<Image>();
                auto* box = cell->AddComponent<BoxCollider2D>();
                box->size = {kCell, kCell};
                box->isTrigger = true;
                cell->AddComponent<vantrel::BlockCell>();
            }
        auto* tray = engine.CreateGameObject("Tray", &canvas->transform());
        tray->transform().isRect = true;
        for (int t = 0; t < kTiles; ++t) {
            auto* tile = engine.CreateGameObject(Named("Tile", t), &tray->transform());
            tile->transform().isRect = true;
            auto* group = tile->AddComponent<vantrel::BlockGroup>();
            for (int k = 0; k < 4; ++k) {
                auto* square = engine.CreateGameObject(Named("B", k), &tile->transform());
                square->transform().isRect = true;
                square->transform().sizeDelta = {kCell, kCell};
                Vec2 offset{(k % 2) * kCell, -(k / 2) * kCell};
                square->transform().SetLocalPosition({offset.x, offset.y, 0});
                square->AddComponent<Image>();
                auto* box = square->AddComponent<BoxCollider2D>();
                box->size = {kCell, kCell};
                auto* item = square->AddComponent<vantrel::BlockItem>();
                item->i = item->j = 2;
                group->blocks.emplace_back(item);
                squares.push_back(box);
                squareOffsets.push_back(offset);
            }
            tiles.push_back(&tile->transform());
        }
        Move();
        (void)engine.Step();
    }

    // Where tile t's first square is in this frame: the tiles sweep slowly across the grid, each on
    // a path of its own, as fingers drag them.
    Vec2 TileAt(int t) const
    {
        float phase = static_cast<float>(frame) * 0.01f + static_cast<float>(t) * 0.7f;
        return {540 + 420 * std::sin(phase), 960 + 420 * std::cos(phase * 1.3f)};
    }
    void Move()
    {
        ++frame;
        for (int t = 0; t < kTiles; ++t) {
            Vec2 at = TileAt(t);
            tiles[t]->SetPosition({at.x, at.y, 0});
        }
    }
    // The same poses given to Bullet straight.
    void MoveBare(btCollisionWorld& world)
    {
        ++frame;
        for (size_t s = 0; s < squares.size(); ++s) {
            Vec2 at = TileAt(static_cast<int>(s / 4)) + squareOffsets[s];
            btCollisionObject* object = bareObjects[s];
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, 0)));
            world.updateSingleAabb(object);
        }
    }
    std::vector<btCollisionObject*> bareObjects;
};

Board& TheBoard()
{
    static Board board;
    if (board.bareObjects.empty()) {
        // The squares' own objects in the 2D world, found by the box each stands for.
        btCollisionWorld& world = board.engine.physics2D().bullet();
        for (Collider2D* square : board.squares)
            for (int i = 0; i < world.getNumCollisionObjects(); ++i)
                if (world.getCollisionObjectArray()[i]->getUserPointer() == square)
                    board.bareObjects.push_back(world.getCollisionObjectArray()[i]);
    }
    return board;
}

void BM_EngineFrameDraggingTiles(benchmark::State& state)
{
    Board& board = TheBoard();
    size_t touching = 0;
    for (auto _ : state) {
        board.Move();
        benchmark::DoNotOptimize(board.engine.Step());
        touching += board.engine.physics2D().touchingPairs();
    }
    state.counters["touching/step"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}

void BM_Bullet2DCollisionPass(benchmark::State& state)
{
    Board& board = TheBoard();
    btCollisionWorld& world = board.engine.physics2D().bullet();
    for (auto _ : state) {
        board.MoveBare(world);
        world.performDiscreteCollisionDetection();
        benchmark::DoNotOptimize(world.getDispatcher()->getNumManifolds());
    }
    state.counters["manifolds"] = world.getDispatcher()->getNumManifolds();
}

BENCHMARK(BM_EngineFrameDraggingTiles);
BENCHMARK(BM_Bullet2DCollisionPass);
BENCHMARK(BM_EngineFrameDraggingTiles);
BENCHMARK(BM_Bullet2DCollisionPass);

} // namespace

BENCHMARK_MAIN();
