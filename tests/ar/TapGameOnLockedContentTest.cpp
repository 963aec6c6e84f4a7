// The tap game inside locked marker content: the targets it spawns take the lock layer of the
// content's spawn point, so the lock camera sees them and a tap through it scores.
#include "ArScene.hpp"

#include "activities/lessons/TapAndPathGames.hpp"
#include "ar/SystemLock.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"

#include <gtest/gtest.h>

using namespace ar_testing;
using vantrel::Lesson2_11;
using vantrel::SystemLock;

namespace {

// The game's bundle: the game and its spawn point in one template, the target kind in another.
void TapGameBundle(ArScene& ar)
{
    const std::string game = R"({"name": "Game", "components": [{"type": "Lesson2_11",
        "canvasMain": "Game/Main", "canvasResult": "Game/Result", "btnStart": "Game/Main/Start",
        "timeText": "Game/Main/Time", "scoreTextMain": "Game/Main/Score", "scoreText": "Game/Result/Final",
        "modelPos": "Game/Spawn", "models": [{"template": "Hedgehog"}]}],
      "children": [
        {"name": "Main", "children": [{"name": "Start"}, {"name": "Time", "components": [{"type": "Text"}]},
                                       {"name": "Score", "components": [{"type": "Text"}]}]},
        {"name": "Result", "children": [{"name": "Final", "components": [{"type": "Text"}]}]},
        {"name": "Spawn"}]})";
    const std::string hedgehog = R"({"name": "Hedgehog", "children": [{"name": "Body",
        "components": [{"type": "BoxCollider"}, {"type": "ClickHedgehog", "isCorrect": true}]}]})";
    WriteZip(ar.contentRoot / "Game" / "Game_Android.bundle3d",
             {{"bundle.json", R"({"format": 1, "templates": {"Game": "templates/Game.json",
                                  "Hedgehog": "templates/Hedgehog.json"}})"},
              {"templates/Game.json", game},
              {"templates/Hedgehog.json", hedgehog}});
}

} // namespace

TEST(TapGameOnLockedContent, targets_spawned_on_the_lock_layer_are_tapped_through_the_lock_camera)
{
    ArScene ar;
    TapGameBundle(ar);
    ar.Marker({.name = "A", .assetName = "Game"});
    ar.Start();
    ar.Found("A");
    ASSERT_TRUE(ar.Loaded("A")) << testing::PrintToString(ar.harness->log.Texts());
    ar.Lost("A");
    ASSERT_TRUE(SystemLock::isLock);
    const std::string spawn = "LockCamera/OnLock/Game (Clone)/Spawn";
    ASSERT_EQ(ar.Object(spawn).layer, 8);

    Lesson2_11::instance->GameStart();
    ASSERT_TRUE(ar.harness->engine->RunFor(1.5).ok());
    engine::Transform& spawnPoint = ar.Object(spawn).transform();
    ASSERT_EQ(spawnPoint.childCount(), 1);
    engine::GameObject& body = spawnPoint.GetChild(0)->Find("Body")->gameObject();
    EXPECT_EQ(body.layer, 8);

    // Seen through the lock camera, the target is tapped and scores; through the AR camera, which
    // does not see the lock layer, it is not.
    engine::Camera* lockCamera = ar.Object("LockCamera").GetComponent<engine::Camera>();
    ASSERT_EQ(ar.Hub().mainCam.Get(), lockCamera);
    const engine::Vec3 seen = lockCamera->WorldToScreenPoint(body.transform().position());
    lockCamera->SetEnabled(false);
    ar.harness->Tap({seen.x, seen.y});
    EXPECT_EQ(Lesson2_11::instance->score, 0);
    lockCamera->SetEnabled(true);
    ar.harness->Tap({seen.x, seen.y});
    EXPECT_EQ(Lesson2_11::instance->score, 1);
    EXPECT_EQ(spawnPoint.childCount(), 0);
}
