// Taps on marker content through the AR screen's cameras: the full-screen relay asks the hub to
// play, and locked content (on the lock camera's layer) is reached only through the lock camera.
#include "ArScene.hpp"

#include "ar/ClickFullscreen.hpp"
#include "media/MultimediaManager.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/colliders.hpp"

#include <gtest/gtest.h>

using namespace ar_testing;
using vantrel::SystemLock;

namespace {

class TapCounter : public vantrel::MultimediaManager {
public:
    static void Describe(engine::TypeBuilder<TapCounter>& t) { t.Base<vantrel::MultimediaManager>(); }
    static inline int clicks = 0;
    void ClickedNow() override { ++clicks; }
};
VANTREL_COMPONENT(TapCounter)

// The screen point of an object through the hub's current camera.
engine::Vec2 SeenAt(ArScene& ar, const std::string& path)
{
    engine::Vec3 p = ar.Hub().mainCam->WorldToScreenPoint(ar.Object(path).transform().position());
    return {p.x, p.y};
}

} // namespace

TEST(TapRelays, a_tap_on_the_full_screen_relay_logs_and_asks_the_hub_to_play)
{
    ArScene ar;
    ar.Start();
    engine::GameObject* area = ar.harness->engine->CreateGameObject("Poster");
    area->transform().SetLocalPosition({0, 0, 5});
    area->AddComponent<engine::BoxCollider>();
    auto* relay = area->AddComponent<vantrel::ClickFullscreen>();
    relay->vdoPath = "Movie/poster.mp4";
    EXPECT_EQ(relay->system.Get(), &ar.Hub());

    ar.harness->Tap({540, 960});
    EXPECT_EQ(ar.harness->log.Count("FullScreen"), 1u);
    for (const engine::LogEntry& entry : ar.harness->log.entries)
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
    // The hub's play starts a routine on its own object: with that object hidden the start is
    // refused with a warning, which shows that the tap reached it.
    ar.Object("SystemLock").SetActive(false);
    ar.harness->Tap({540, 960});
    EXPECT_EQ(ar.harness->log.Count("FullScreen"), 2u);
    EXPECT_TRUE(ar.Logged("Coroutine couldn't be started because the game object 'SystemLock' is inactive!"));
}

TEST(TapRelays, a_relay_made_without_a_hub_in_the_scene_has_none)
{
    TempProject project;
    project.Scene("C", R"([{"name": "Poster", "components": [{"type": "ClickFullscreen"}]}])");
    testing_support::ResetAppStatics();
    AppHarness app(project);
    app.Load("C");
    EXPECT_EQ(app.Find("Poster")->GetComponent<vantrel::ClickFullscreen>()->system.Get(), nullptr);
}

TEST(TapRelays, a_tap_on_locked_content_reaches_it_through_the_lock_camera_only)
{
    ArScene ar;
    ar.Bundle("CubeA", R"({"name": "CubeA", "components": [{"type": "TapCounter"}],
        "children": [{"name": "Area", "components": [{"type": "BoxCollider"},
            {"type": "ReferColliderSending", "vdoManager": "CubeA"}]}]})");
    ar.Marker({.name = "A", .assetName = "CubeA"});
    ar.Start();
    TapCounter::clicks = 0;
    ar.Found("A");
    ASSERT_TRUE(ar.Loaded("A")) << testing::PrintToString(ar.harness->log.Texts());
    ar.Lost("A");
    ASSERT_TRUE(SystemLock::isLock);
    const std::string area = "LockCamera/OnLock/CubeA (Clone)/Area";
    ASSERT_EQ(ar.Object(area).layer, 8);
    ASSERT_EQ(ar.Hub().mainCam.Get(), ar.Object("LockCamera").GetComponent<engine::Camera>());

    ar.harness->Tap(SeenAt(ar, area));
    EXPECT_EQ(TapCounter::clicks, 1);
    EXPECT_EQ(ar.harness->log.Count("CLICKKKKKKKKKKK"), 1u);
    // The AR camera sees the same point but not the lock camera's layer.
    ar.Object("LockCamera").GetComponent<engine::Camera>()->SetEnabled(false);
    ar.harness->Tap(SeenAt(ar, area));
    EXPECT_EQ(TapCounter::clicks, 1);
}
