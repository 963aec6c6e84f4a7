#include "services/GetServiceCount.hpp"
#include "services/GetViewInDoScene.hpp"
#include "services/conServ.hpp"

#include "platform/ui/ui.hpp"
#include "tests/services/ServiceServer.hpp"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace service_tests;
using namespace testing_support;

namespace {

constexpr const char* kCounter = "/drumelka/pages/con_base.php";

class GetServiceCountTest : public ServiceTest {
protected:
    std::unique_ptr<AppHarness> Open(const std::string& scene, const std::string& counterHost = "")
    {
        project.Scene(scene, scenes.at(scene));
        auto app = std::make_unique<AppHarness>(
            project, HarnessOptions{.settings = {{"COUNTER_HOST", counterHost.empty() ? server.Url() : counterHost}}});
        app->Load(scene);
        return app;
    }

    static std::string Shown(AppHarness& app) { return app.Find("MarkerViewer")->GetComponent<engine::Text>()->text; }

    TempProject project;
    ServiceServer server;
    std::map<std::string, std::string> scenes{
        {"Counter", R"([
           {"name": "MarkerViewer", "components": [{"type": "Text", "text": "before"}]},
           {"name": "Counter", "components": [{"type": "GetServiceCount", "makerID": "M1 Book&A=1", "setOnAwake": true}]}
         ])"},
    };
};

} // namespace

TEST_F(GetServiceCountTest, each_counter_reply_shows_its_count_or_takes_the_error_branch)
{
    struct Case {
        const char* label;
        std::string reply;
        bool refused;
        std::string afterCount, afterView, logged;
    };
    const Case cases[] = {
        {"1|57", "1|57", false, "57 View", "57 View", "return value = 57"},
        {"blanks around the status", " 1 |57", false, "57 View", "57 View", "return value = 57"},
        {"a blank after the bar stays", "1| 57", false, " 57 View", " 57 View", "return value =  57"},
        {"a third part is ignored", "1|57|x", false, "57 View", "57 View", "return value = 57"},
        {"another status", "0|12", false, "Error", "before", "Error = 0"},
        {"a status without a count", "1", false, "Error", "before", "Error = 1"},
        {"an empty reply", "", false, "Error", "before", "Error = "},
        {"an HTML page", "<html>|</html>", false, "Error", "before", "Error = <html>"},
        {"no server", "", true, "Error", "before", "Error = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.Answer(kCounter, {200, c.reply, "text/plain"});
        auto app = Open("Counter", c.refused ? ClosedUrl() : "");
        auto* counter = app->Find("Counter")->GetComponent<GetServiceCount>();

        counter->GetViewer();
        ASSERT_TRUE(SettleRequests(*app));
        EXPECT_EQ(Shown(*app), c.afterCount);
        EXPECT_TRUE(app->log.Contains(c.logged));

        counter->ClearView("before");
        counter->GetViewerNotIncrease();
        ASSERT_TRUE(SettleRequests(*app));
        EXPECT_EQ(Shown(*app), c.afterView);
    }
    auto requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].fields, (Fields{{"action", "count_marker"}, {"marker_name", "M1 Book&A=1"}}));
    EXPECT_EQ(requests[1].fields, (Fields{{"action", "view_marker"}, {"marker_name", "M1 Book&A=1"}}));
    EXPECT_EQ(requests[0].path, kCounter);
}

TEST_F(GetServiceCountTest, the_view_in_do_scene_finds_its_counter_viewer_whatever_the_creation_order)
{
    struct Case {
        const char* label;
        bool viewerFirst, inDoSceneFirst, hasViewer;
    };
    const Case cases[] = {
        {"viewer first, counter before its view request", true, false, true},
        {"viewer first, view request before its counter", true, true, true},
        {"viewer last, counter first", false, false, true},
        {"viewer last, view request first", false, true, true},
        {"no viewer at all", false, true, false},
    };
    server.Answer(kCounter, {200, "1|57", "text/plain"});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string viewer = R"({"name": "MarkerViewer", "components": [{"type": "Text", "text": "before"}]})";
        const std::string counter = R"({"type": "GetServiceCount", "makerID": "M7", "setOnAwake": true})";
        const std::string view = R"({"type": "GetViewInDoScene"})";
        const std::string object = std::string(R"({"name": "Counter", "components": [)") +
                                   (c.inDoSceneFirst ? view + "," + counter : counter + "," + view) + "]}";
        std::string list = !c.hasViewer ? object : c.viewerFirst ? viewer + "," + object : object + "," + viewer;
        const std::string name = "Order" + std::to_string(n++);
        scenes[name] = "[" + list + "]";
        const size_t before = server.Count();
        auto app = Open(name);
        if (c.viewerFirst) {
            EXPECT_EQ(Shown(*app), "Loading...");
        }
        ASSERT_TRUE(SettleRequests(*app));
        ASSERT_EQ(server.Count(), before + 1);
        EXPECT_EQ(server.Requests().back().fields, (Fields{{"action", "view_marker"}, {"marker_name", "M7"}}));
        EXPECT_TRUE(app->log.Contains("return value = 57"));
        if (c.hasViewer) {
            EXPECT_EQ(Shown(*app), "57 View");
        }
        EXPECT_EQ(app->Find("Counter")->GetComponent<GetViewInDoScene>()->service.Get(),
                  app->Find("Counter")->GetComponent<GetServiceCount>());
    }
}

TEST_F(GetServiceCountTest, the_request_routines_hand_over_the_finished_request_whatever_its_outcome)
{
    server.Answer("/hello", {200, "hi", "text/plain"});
    scenes["Host"] = R"([{"name": "Host", "components": [{"type": "Text"}]}])";
    auto app = Open("Host");
    auto* host = app->Find("Host")->GetComponent<engine::Text>();

    std::optional<std::string> got;
    host->StartCoroutine(conServ::GET(server.Url() + "/hello", [&](const engine::WebRequest& r) { got = r.text(); }));
    bool refusedCalled = false, refusedNetworkError = false;
    std::string refusedText = "unset";
    host->StartCoroutine(conServ::POST(ClosedUrl() + kCounter, {{"b", "2"}, {"a", "1"}, {"b", "3"}},
                                       [&](const engine::WebRequest& r) {
                                           refusedCalled = true;
                                           refusedNetworkError = r.isNetworkError();
                                           refusedText = r.text();
                                       }));
    server.Answer("/order", {200, "ok", "text/plain"});
    host->StartCoroutine(conServ::POST(server.Url() + "/order", {{"b", "2"}, {"a", "1"}, {"b", "3"}}, nullptr));
    ASSERT_TRUE(SettleRequests(*app));
    EXPECT_EQ(got, "hi");
    EXPECT_TRUE(refusedCalled);
    EXPECT_TRUE(refusedNetworkError);
    EXPECT_EQ(refusedText, "");
    ASSERT_EQ(server.Count(), 1u);
    EXPECT_EQ(server.Requests()[0].fields, (Fields{{"b", "2"}, {"a", "1"}, {"b", "3"}}));
}
