#include "services/LikeSystem.hpp"

#include "platform/app/app.hpp"
#include "platform/ui/ui.hpp"
#include "services/PollSystem.hpp"
#include "tests/services/ServiceServer.hpp"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace service_tests;
using namespace testing_support;

namespace {

constexpr const char* kLike = "/api/ar/like";

class LikeSystemTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        project
            .Scene("AR", R"([
              {"name": "Likes", "components": [{"type": "LikeSystem", "likeIcon": "LikeCanvas/Panel/Like"}]},
              {"name": "LikeCanvas", "children": [{"name": "Panel", "children": [
                {"name": "Like", "components": [{"type": "Toggle", "isOn": false, "onValueChanged": [
                  {"target": "Likes", "component": "LikeSystem", "operation": "Submit"}]}]}]}]}
            ])")
            .Scene("Other", "[]");
    }

    std::unique_ptr<AppHarness> Open(HarnessOptions options = {})
    {
        if (!options.settings.count("API_HOST"))
            options.settings["API_HOST"] = server.Url();
        auto app = std::make_unique<AppHarness>(project, options);
        app->Load("AR");
        app->Frames(1);
        return app;
    }

    // Likes content `id` with the toggle, as the user does, and waits for the reply's handling.
    static void Like(AppHarness& app, int id)
    {
        LikeSystem::ar_id = id;
        app.Find("LikeCanvas/Panel/Like")->GetComponent<engine::Toggle>()->SetIsOn(true);
        ASSERT_TRUE(SettleRequests(app));
    }

    static bool ToggleShown(AppHarness& app) { return FindAny(app, "LikeCanvas")->activeSelf(); }

    TempProject project;
    ServiceServer server;
};

} // namespace

TEST_F(LikeSystemTest, the_like_posts_its_four_fields_in_order_with_an_app_name_never_set_as_empty_text)
{
    server.Answer(kLike, {200, R"({"status":"200","message":"Success"})"});
    auto app = Open({.settings = {{"device_id", "phone&1"}}});
    Like(*app, 57);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kLike);
    EXPECT_EQ(requests[0].fields,
              (Fields{{"device_id", "phone&1"}, {"ar_id", "57"}, {"ar_applicationname", ""}, {"comment", ""}}));
    EXPECT_EQ(requests[0].serverParams, 4u);
    EXPECT_TRUE(app->log.Contains("AR_ID ==> 57"));
}

TEST_F(LikeSystemTest, only_the_message_Success_records_the_like_and_hides_the_toggle)
{
    struct Case {
        const char* label;
        Reply reply;
        bool refused;
        bool liked;
    };
    const Case cases[] = {
        {"Success", {200, R"({"status":"200","message":"Success"})"}, false, true},
        {"another message", {200, R"({"status":"200","message":"Already liked"})"}, false, false},
        {"the message in another case", {200, R"({"status":"200","message":"success"})"}, false, false},
        {"an HTML error page", {500, "<html>oops</html>", "text/html"}, false, false},
        {"an empty reply", {200, ""}, false, false},
        {"a JSON array", {200, R"(["Success"])"}, false, false},
        {"no server", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.Answer(kLike, c.reply);
        HarnessOptions options;
        if (c.refused)
            options.settings["API_HOST"] = ClosedUrl();
        auto app = Open(options);
        Like(*app, 57);
        EXPECT_EQ(engine::PlayerPrefs::HasKey("57"), c.liked);
        EXPECT_EQ(ToggleShown(*app), !c.liked);
        if (c.liked) {
            EXPECT_EQ(engine::PlayerPrefs::GetString("57"), "true");
        }
    }
}

TEST_F(LikeSystemTest, a_liked_content_stays_hidden_on_later_checks_and_in_a_later_run)
{
    server.Answer(kLike, {200, R"({"status":"200","message":"Success"})"});
    auto app = Open();
    Like(*app, 15);
    ASSERT_FALSE(ToggleShown(*app));

    LikeSystem::ar_id = 16;
    LikeSystem::instance->CheckLike();
    EXPECT_TRUE(ToggleShown(*app)) << "another content can still be liked";
    LikeSystem::ar_id = 15;
    LikeSystem::instance->CheckLike();
    EXPECT_FALSE(ToggleShown(*app));
    const auto dataRoot = app->dataRoot;
    app.reset();

    AppHarness next(project, {.dataRoot = dataRoot});
    next.Load("AR");
    ASSERT_TRUE(LikeSystem::instance);
    LikeSystem::instance->CheckLike();
    EXPECT_FALSE(ToggleShown(next));
}

TEST_F(LikeSystemTest, a_reply_that_arrives_after_another_content_came_on_screen_records_the_posted_content)
{
    server.Answer(kLike, {200, R"({"status":"200","message":"Success"})"});
    server.Hold();
    auto app = Open();
    LikeSystem::ar_id = 15;
    LikeSystem::instance->PostData();
    ASSERT_TRUE(app->RunUntil([&] { return server.Count() == 1; }));
    LikeSystem::ar_id = 16;
    server.Release();
    ASSERT_TRUE(SettleRequests(*app));
    EXPECT_EQ(engine::PlayerPrefs::GetString("15"), "true");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("16"));
    EXPECT_TRUE(ToggleShown(*app)) << "content 16 is on screen and not liked";
}

TEST_F(LikeSystemTest, the_instance_is_a_weak_handle_and_a_missing_toggle_is_left_alone)
{
    project.Scene("Bare", R"([{"name": "Likes", "components": [{"type": "LikeSystem"}]}])");
    auto app = Open();
    ASSERT_TRUE(LikeSystem::instance);
    app->engine->LoadScene("Bare");
    app->Frames(1);
    ASSERT_TRUE(LikeSystem::instance) << "the bare scene's like service is the one created last";
    LikeSystem::instance->CheckLike();
    app->engine->LoadScene("Other");
    app->Frames(1);
    EXPECT_FALSE(LikeSystem::instance);
    EXPECT_EQ(LikeSystem::instance.Get(), nullptr);
}

TEST_F(LikeSystemTest, the_sample_like_test_scene_counts_views_and_likes_the_content_its_buttons_show)
{
    project.Scene("SampleLikeTest", ReadText(fs::path(VANTREL_SOURCE_DIR) / "sample/scenes/LikeTest.json"));
    server.Answer(kLike, {200, R"({"status":"200","message":"Success"})"});
    server.Answer("/drumelka/pages/con_base.php", {200, "1|8", "text/plain"});
    AppHarness app(project, {.settings = {{"API_HOST", server.Url()}, {"COUNTER_HOST", server.Url()}}});
    app.Load("SampleLikeTest");
    ASSERT_TRUE(SettleRequests(app));
    auto* viewer = app.Find("MarkerViewer")->GetComponent<engine::Text>();
    EXPECT_EQ(viewer->text, "8 View");

    ASSERT_TRUE(app.Find("Canvas/Marker57")->GetComponent<engine::Button>()->Press());
    app.Find("LikeCanvas/Like")->GetComponent<engine::Toggle>()->SetIsOn(true);
    ASSERT_TRUE(SettleRequests(app));
    EXPECT_EQ(engine::PlayerPrefs::GetString("57"), "true");
    EXPECT_FALSE(ToggleShown(app));
    ASSERT_TRUE(app.Find("Canvas/Marker15")->GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(ToggleShown(app));

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fields, (Fields{{"action", "view_marker"}, {"marker_name", "MarkerBookA"}}));
    EXPECT_EQ(requests[1].fields[1], (std::pair<std::string, std::string>{"ar_id", "57"}));
}
