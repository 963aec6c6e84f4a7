// The collider tap relay: every tap on the content's interactive area is logged and reaches the
// media manager, also one that ignores taps.
#include "../support/AppFixture.hpp"
#include "../support/AppStatics.hpp"

#include "media/MultimediaManager.hpp"
#include "media/ReferColliderSending.hpp"
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class TapCountingManager : public vantrel::MultimediaManager {
public:
    int clicks = 0;
    void ClickedNow() override { ++clicks; }
};
VANTREL_COMPONENT(TapCountingManager)

class ReferColliderSendingTest : public testing::Test {
protected:
    void SetUp() override { ResetAppStatics(); }
    void TearDown() override { ResetAppStatics(); }

    // A camera at the origin and the content 5 ahead, its interactive area a box carrying the relay.
    void Start(const std::string& manager)
    {
        project.Scene("C", R"([{"name": "Cam", "components": [{"type": "Camera"}]},
            {"name": "Content", "transform": {"position": [0, 0, 5]}, "components": [{"type": ")" + manager + R"("}],
             "children": [{"name": "Area", "components": [{"type": "BoxCollider"},
                 {"type": "ReferColliderSending", "vdoManager": "Content"}]}]}])");
        app = std::make_unique<AppHarness>(project);
        app->Load("C");
        app->Frames(1);
    }
    void Tap(engine::Vec2 at) { app->Tap(at); }

    TempProject project;
    std::unique_ptr<AppHarness> app;
};

} // namespace

TEST_F(ReferColliderSendingTest, every_tap_on_the_area_is_logged_and_calls_clicked_now)
{
    Start("TapCountingManager");
    auto* manager = app->Find("Content")->GetComponent<TapCountingManager>();
    Tap({540, 960});
    Tap({540, 960});
    EXPECT_EQ(app->log.Count("CLICKKKKKKKKKKK"), 2u);
    EXPECT_EQ(manager->clicks, 2);
    // Beside the area nothing is hit.
    Tap({20, 20});
    EXPECT_EQ(manager->clicks, 2);
    // A disabled relay still hears the press, as collider events reach disabled components.
    app->Find("Content/Area")->GetComponent<vantrel::ReferColliderSending>()->SetEnabled(false);
    Tap({540, 960});
    EXPECT_EQ(manager->clicks, 3);
}

TEST_F(ReferColliderSendingTest, a_manager_that_ignores_taps_still_gets_the_log_line)
{
    Start("MultimediaManager");
    Tap({540, 960});
    EXPECT_EQ(app->log.Count("CLICKKKKKKKKKKK"), 1u);
    for (const engine::LogEntry& entry : app->log.entries)
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}
