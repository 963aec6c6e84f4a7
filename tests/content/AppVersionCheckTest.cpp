// The app-version check: the fetcher on "jsonVersionApp" asks a real server on 127.0.0.1 for the
// newest build, the checker on "CheckVersionApp" shows or hides the update panel, and the panel's
// button opens the store page and quits.
#include "content/GameVersion.hpp"
#include "content/JsonVersionApp.hpp"
#include "content/VersionAppVUQO.hpp"
#include "platform/app/app.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/ui.hpp"
#include "tests/content/ReplyServer.hpp"
#include "tests/support/AppFixture.hpp"
#include "tests/support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using content_tests::ReplyServer;
using engine::Json;
using testing_support::AppHarness;
using testing_support::TempProject;

// Builds the menu scene with the checker, the panel and the fetcher as three root objects that
// find each other by name. JsonText starts as "pending", which no reply in these tests gives, so a
// change of it marks the end of the request, even when the reply is empty. The panel's first state
// is a parameter, so that a test can tell a decision from no decision.
Json Scene(const std::string& url, int build, bool panelShown)
{
    const Json update = {{"target", "CheckVersionApp"}, {"component", "VersionAppVUQO"}, {"operation", "UpdateVersion"}};
    return Json::array({
        {{"name", "CheckVersionApp"},
         {"components",
          Json::array({{{"type", "VersionAppVUQO"}, {"VersionApplication", build}, {"PanelUpdate", "PanelUpdate"}}})}},
        {{"name", "PanelUpdate"},
         {"active", panelShown},
         {"children",
          Json::array({{{"name", "Update"},
                        {"components", Json::array({{{"type", "Button"}, {"onClick", Json::array({update})}}})}}})}},
        {{"name", "jsonVersionApp"},
         {"components", Json::array({{{"type", "JsonVersionApp"},
                                      {"URL", url},
                                      {"ShowMsg", "jsonVersionApp/Msg"},
                                      {"JsonText", "pending"}}})},
         {"children", Json::array({{{"name", "Msg"}, {"components", Json::array({{{"type", "Text"}}})}}})}},
    });
}

class AppVersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ConvertVersion is static and would otherwise carry the build number of one case into the
        // next.
        testing_support::ResetAppStatics();
        project.Scene("Menu", "[]");
        // A value no reply gives, so that a test sees whether the reply set it.
        vantrel::JsonVersionApp::ConvertVersion = 42;
    }

    vantrel::JsonVersionApp& Fetcher(const AppHarness& app)
    {
        return *app.Find("jsonVersionApp")->GetComponent<vantrel::JsonVersionApp>();
    }
    vantrel::VersionAppVUQO& Checker(const AppHarness& app)
    {
        return *app.Find("CheckVersionApp")->GetComponent<vantrel::VersionAppVUQO>();
    }

    TempProject project;
    ReplyServer server;
};

struct CheckCase {
    const char* name;
    // An empty text and no value are different cases: with the first the server answers with an
    // empty body, with the second the scene points at an address where nothing answers. Both leave
    // an empty JsonText.
    std::optional<std::string> reply; // none: no answer at all
    int build;
    bool panelBefore;
    bool panelAfter;
    int newest; // ConvertVersion afterwards
};

TEST_F(AppVersionCheckTest, ReplyShowsThePanelOnlyWhenTheRunningBuildIsOlder)
{
    // The panel is shown when the running build is below the newest: 5 against 6 shows it, 6
    // against 6 hides it. A reply without a usable number gives 0, and build 0 is not below 0, so
    // the panel is hidden.
    const CheckCase cases[] = {
        {"older build", R"({"VUQO_Tamberly": 6})", 5, false, true, 6},
        {"equal build is not older", R"({"VUQO_Tamberly": 6})", 6, true, false, 6},
        {"no key reads as build 0", R"({"data": {}})", 0, true, false, 0},
        {"a text where the number belongs reads as build 0", R"({"VUQO_Tamberly": "7"})", 0, true, false, 0},
        // Nothing is decided: with 42 the build of 50 would hide the panel.
        {"empty reply", "", 50, true, true, 42},
        {"no answer", std::nullopt, 50, true, true, 42},
        {"not a JSON object", "<html>busy</html>", 50, true, true, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once for the whole test, so the loop calls it again to reset
        // the statics and the marker value for its own case.
        SetUp();
        server.Reply("/app", c.reply.value_or(""));
        project.File("scenes/Menu.json", Scene(c.reply ? server.Url("/app") : ReplyServer::DeadUrl(), c.build,
                                               c.panelBefore).dump());
        AppHarness app(project);
        app.Load("Menu");
        // Taken from the checker's field, so that the panel can be read whether it is shown or
        // hidden.
        engine::Ref<engine::GameObject> panel = Checker(app).PanelUpdate;
        ASSERT_TRUE(app.RunUntil([&] { return Fetcher(app).JsonText != "pending"; }));
        // One more frame lets the checker act on the reply before the panel is read.
        app.Frames(1);
        EXPECT_EQ(Fetcher(app).JsonText, c.reply.value_or(""));
        EXPECT_EQ(Fetcher(app).ShowMsg->text, c.reply.value_or(""));
        EXPECT_EQ(panel->activeSelf(), c.panelAfter);
        EXPECT_EQ(vantrel::JsonVersionApp::ConvertVersion, c.newest);
        // The scene does not set this field, so the checker must have found the fetcher by itself.
        EXPECT_EQ(Checker(app).JsonVersionApp.Get(), &Fetcher(app));
    }
}

TEST_F(AppVersionCheckTest, BuildNumberIsLoggedAfterTheReplyText)
{
    const std::string reply = R"({"VUQO_Tamberly": 6})";
    server.Reply("/app", reply);
    project.File("scenes/Menu.json", Scene(server.Url("/app"), 5, false).dump());
    AppHarness app(project);
    app.Load("Menu");
    ASSERT_TRUE(app.RunUntil([&] { return app.log.Contains(reply); }));
    auto texts = app.log.Texts();
    auto at = std::find(texts.begin(), texts.end(), reply);
    ASSERT_NE(at, texts.end());
    // Checked before the next element is read: the reply text could be the last entry of the log.
    ASSERT_NE(at + 1, texts.end());
    EXPECT_EQ(*(at + 1), "6");
}

struct StoreCase {
    const char* platform;
    // A store address given here replaces the built-in page of its platform. An empty one counts
    // as not given, as the last case shows.
    std::map<std::string, std::string> settings;
    std::string page;
};

TEST_F(AppVersionCheckTest, UpdateButtonOpensThePlatformsStorePageAndQuits)
{
    const StoreCase cases[] = {
        {"android", {}, vantrel::VersionAppVUQO::kGooglePlayPage},
        {"other", {}, vantrel::VersionAppVUQO::kGooglePlayPage},
        {"iphone", {}, vantrel::VersionAppVUQO::kAppStorePage},
        {"android", {{"STORE_ANDROID", "https://store.example/android"}}, "https://store.example/android"},
        {"iphone", {{"STORE_IPHONE", "https://store.example/ios"}}, "https://store.example/ios"},
        {"iphone", {{"STORE_IPHONE", ""}}, vantrel::VersionAppVUQO::kAppStorePage},
    };
    const std::string googlePlay = vantrel::VersionAppVUQO::kGooglePlayPage;
    const std::string appStore = vantrel::VersionAppVUQO::kAppStorePage;
    EXPECT_TRUE(googlePlay.starts_with("https://play.google.com/store/apps/details?id="));
    EXPECT_TRUE(appStore.starts_with("https://apps.apple.com/"));
    // One scene file serves all cases, since platform and settings go to the harness. The panel
    // starts shown and the address does not answer, so no reply can hide the button before it is
    // pressed.
    project.File("scenes/Menu.json", Scene(ReplyServer::DeadUrl(), 5, true).dump());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.page);
        AppHarness app(project, {.platform = c.platform, .settings = c.settings});
        app.Load("Menu");
        app.Frames(1);
        // Pressing the button, rather than calling UpdateVersion, also covers the wiring of
        // onClick in the scene.
        ASSERT_TRUE(app.Find("PanelUpdate/Update")->GetComponent<engine::Button>()->Press());
        // The whole list is compared, so opening a second page would fail too.
        EXPECT_EQ(app.engine->app().openedUrls, std::vector<std::string>{c.page});
        EXPECT_TRUE(app.engine->quitRequested());
    }
}

} // namespace
