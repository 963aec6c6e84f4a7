// The developer probes of the test scenes: version address, location service, collider clicks and
// the marker-view counter.
#include "app/dev/ClickAsButton.hpp"
#include "app/dev/TestJson.hpp"
#include "app/dev/TestLocationService.hpp"
#include "app/dev/test.hpp"
#include "platform/app/app.hpp"
#include "platform/input/input.hpp"
#include "platform/core/object.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/ui.hpp"
#include "tests/content/ReplyServer.hpp"
#include "tests/support/AppFixture.hpp"
#include "tests/support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace {

using content_tests::ReplyServer;
using engine::Json;
using testing_support::AppHarness;
using testing_support::TempProject;

// Builds a scene with a single root, Probe, that carries the component under test. Its child Msg
// holds a Text, reachable as Probe/Msg for probes that show a message. The fields are taken by
// value, so adding the type leaves the caller's object unchanged.
Json Probe(const std::string& type, Json fields = Json::object())
{
    fields["type"] = type;
    const Json msg = {{"name", "Msg"}, {"components", Json::array({{{"type", "Text"}}})}};
    return Json::array({{{"name", "Probe"}, {"components", Json::array({fields})}, {"children", Json::array({msg})}}});
}

// Keeps the order of the log, and matches only at the start of a line, so a prefix quoted inside
// another message is not counted.
std::vector<std::string> LinesStartingWith(const AppHarness& app, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& text : app.log.Texts())
        if (text.starts_with(prefix))
            out.push_back(text);
    return out;
}

class DevProbesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ResetAppStatics();
        // The scene is registered empty here and gets its content in Open, since each test needs
        // different objects.
        project.Scene("Dev", "[]");
    }

    void Open(AppHarness& app, const Json& scene)
    {
        // The file must be rewritten before Load, or the empty scene would be opened.
        project.File("scenes/Dev.json", scene.dump());
        app.Load("Dev");
    }

    TempProject project;
};

// ---- TestLocationService -----------------------------------------------------------------------

struct LocationCase {
    const char* name;
    // Harness settings that stand for the state of the device; an empty map leaves the service on
    // with no fix to give.
    std::map<std::string, std::string> settings;
    std::optional<std::string> printed; // the start of the one line printed, or nothing
    double seconds;                     // frames run before looking
};

TEST_F(DevProbesTest, LocationProbePrintsTheFixOrWhyThereIsNone)
{
    // The running times follow from the 20-second wait: 25 is long enough for a wrong timeout line
    // to appear when the user has switched location off, 20.1 is just past the limit, and 2 is
    // enough where an answer comes early.
    const LocationCase cases[] = {
        {"switched off by the user", {{"location", "off"}}, std::nullopt, 25},
        {"a fix", {{"location.fix", "13.75,100.5,2,5"}}, "Location: 13.75 100.5 2 5 ", 2},
        {"the service fails", {{"location", "fail"}}, "Unable to determine device location", 2},
        {"no fix within 20 waits", {}, "Timed out", 20.1},
    };
    const char* prefixes[] = {"Location: ", "Unable to determine device location", "Timed out"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app(project, {.settings = c.settings});
        Open(app, Probe("TestLocationService"));
        ASSERT_TRUE(app.engine->RunFor(c.seconds).ok());
        size_t printed = 0;
        // All three kinds of line are summed, so a case that prints the expected line and also
        // another kind gives 2 and is rejected.
        for (const char* prefix : prefixes)
            printed += LinesStartingWith(app, prefix).size();
        // With location switched off, silence alone could also mean a probe still waiting, so the
        // service is checked to have stayed stopped.
        if (!c.printed) {
            EXPECT_EQ(printed, 0u);
            EXPECT_EQ(engine::LocationService::status(), engine::LocationServiceStatus::Stopped);
            continue;
        }
        EXPECT_EQ(printed, 1u);
        EXPECT_EQ(LinesStartingWith(app, *c.printed).size(), 1u);
    }
}

TEST_F(DevProbesTest, LocationProbeStopsTheServiceAfterAFixAndPrintsItsTimestamp)
{
    AppHarness app(project, {.settings = {{"location.fix", "13.75,100.5,2,5"}}});
    Open(app, Probe("TestLocationService"));
    ASSERT_TRUE(app.engine->RunFor(2).ok());
    auto lines = LinesStartingWith(app, "Location: ");
    ASSERT_EQ(lines.size(), 1u);
    // The four values of the fix are cut off the front; what is left of the line is the timestamp,
    // parsed as a number to compare it with the service's own data.
    const double timestamp = std::stod(lines[0].substr(std::string("Location: 13.75 100.5 2 5 ").size()));
    EXPECT_EQ(timestamp, engine::LocationService::lastData().timestamp);
    EXPECT_EQ(engine::LocationService::status(), engine::LocationServiceStatus::Stopped);
}

TEST_F(DevProbesTest, LocationProbeTimesOutOnlyAfterTwentySecondsAndLeavesTheServiceRunning)
{
    AppHarness app(project);
    Open(app, Probe("TestLocationService"));
    // The limit is bracketed from both sides: nothing after 19.9 seconds, one line after 19.9 +
    // 0.2 = 20.1.
    ASSERT_TRUE(app.engine->RunFor(19.9).ok());
    EXPECT_TRUE(LinesStartingWith(app, "Timed out").empty());
    ASSERT_TRUE(app.engine->RunFor(0.2).ok());
    EXPECT_EQ(LinesStartingWith(app, "Timed out").size(), 1u);
    // Unlike the path with a fix, a timeout does not stop the service, which is still waiting for
    // its first position.
    EXPECT_EQ(engine::LocationService::status(), engine::LocationServiceStatus::Initializing);
}

// ---- ClickAsButton -----------------------------------------------------------------------------

TEST_F(DevProbesTest, ClickLogsTheParentAndOwnNames)
{
    AppHarness app(project);
    const Json probe = Json::array({{{"type", "ClickAsButton"}}});
    const Json child = {{"name", "Cube (2)"}, {"components", probe}};
    // Parent and child both carry the component, so one scene serves the named case and the root
    // case. The parent's name is not ASCII and must reach the log unchanged.
    Open(app, Json::array({{{"name", "แผง 1"}, {"components", probe}, {"children", Json::array({child})}}}));
    app.Find("แผง 1/Cube (2)")->GetComponent<vantrel::ClickAsButton>()->OnMouseUpAsButton();
    EXPECT_EQ(app.log.Texts().back(), "Click => แผง 1_Cube (2)");
    // A root has no parent to name.
    EXPECT_THROW(app.Find("แผง 1")->GetComponent<vantrel::ClickAsButton>()->OnMouseUpAsButton(),
                 engine::NullReferenceError);
}

// ---- TestJson ----------------------------------------------------------------------------------

TEST_F(DevProbesTest, VersionProbeShowsAndLogsAJsonReplyAndAsksAgainOnM)
{
    ReplyServer server;
    const std::string reply = R"({"data":{},"msg_text":"ok"})";
    server.Reply("/v", reply);
    AppHarness app(project);
    Open(app, Probe("TestJson", {{"URL", server.Url("/v")}, {"ShowMsg", "Probe/Msg"}}));
    auto& probe = *app.Find("Probe")->GetComponent<vantrel::TestJson>();
    // The flag is set only for a reply that parses as JSON, so waiting for it also shows that the
    // reply was recognised.
    ASSERT_TRUE(app.RunUntil([&] { return vantrel::TestJson::CheckURL; }));
    EXPECT_EQ(probe.JsonText, reply);
    EXPECT_TRUE(app.log.Contains(reply));
    // The label is filled by a frame after the reply is stored, so one more is stepped before
    // reading it.
    app.Frames(1);
    EXPECT_EQ(probe.ShowMsg->text, reply);

    app.engine->input().QueueKeyDown("M");
    app.Frames(1);
    EXPECT_TRUE(app.log.Contains("M"));
    // Both counts are awaited because the server sees the second request before its reply has been
    // logged.
    ASSERT_TRUE(app.RunUntil([&] { return server.Count("/v") == 2 && app.log.Count(reply) == 2; }));
}

TEST_F(DevProbesTest, VersionProbeTakesAReplyThatIsNotJsonWithoutReadingIt)
{
    ReplyServer server;
    server.Reply("/v", "Service Unavailable");
    AppHarness app(project);
    Open(app, Probe("TestJson", {{"URL", server.Url("/v")}, {"ShowMsg", "Probe/Msg"}}));
    auto& probe = *app.Find("Probe")->GetComponent<vantrel::TestJson>();
    // The flag cannot be awaited here, since it stays false for this reply; the stored text shows
    // the arrival instead.
    ASSERT_TRUE(app.RunUntil([&] { return probe.JsonText == "Service Unavailable"; }));
    app.Frames(1);
    // Text that is not JSON is still stored and shown on the label, but it neither sets the flag
    // nor reaches the log.
    EXPECT_FALSE(vantrel::TestJson::CheckURL);
    EXPECT_FALSE(app.log.Contains("Service Unavailable"));
    EXPECT_EQ(probe.ShowMsg->text, "Service Unavailable");
}

// ---- test --------------------------------------------------------------------------------------

struct CounterCase {
    std::optional<std::string> reply; // none: no answer
    std::string logged;
};

TEST_F(DevProbesTest, CounterProbeAddsAViewToTestAndLogsTheAnswer)
{
    // The reply is split at the bars. A first part of 1, with spaces ignored, means success and
    // the second part is the count, so " 1 |57|x" gives 57 and the rest is dropped. Without a
    // second part, or with another first part, the first part is logged as the error; no answer
    // leaves it empty.
    const CounterCase cases[] = {
        {"1|3", "return value = 3"},
        {" 1 |57|x", "return value = 57"},
        {"1", "Error = 1"}, // a success without a count
        {"0|busy", "Error = 0"},
        {std::nullopt, "Error = "},
    };
    const std::string path = "/drumelka/pages/con_base.php";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.value_or("no answer"));
        ReplyServer server;
        server.Reply(path, c.reply.value_or(""));
        // The case without a reply uses an address where nothing answers, which differs from a
        // server that sends an empty body.
        const std::string host = c.reply ? server.Url() : ReplyServer::DeadUrl();
        AppHarness app(project, {.settings = {{"COUNTER_HOST", host}}});
        Open(app, Probe("test"));
        ASSERT_TRUE(app.RunUntil([&] { return app.log.Contains(c.logged); }));
        auto texts = app.log.Texts();
        // Searches for the complete line, so the bare "Error = " of the last case cannot match an
        // error that has a value.
        const auto at = std::find(texts.begin(), texts.end(), c.logged);
        ASSERT_NE(at, texts.end());
        // The line before the outcome is read next, so the outcome must not be the first entry.
        ASSERT_NE(at, texts.begin());
        EXPECT_EQ(*(at - 1), c.reply.value_or("")); // the whole reply first
        auto outcome = [](const std::string& t) { return t.starts_with("return value") || t.starts_with("Error = "); };
        // Exactly one outcome line may appear, whichever kind it is.
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(), outcome), 1);
        if (c.reply) {
            // Comparing the whole list also proves that one request was sent, not just that a
            // matching one was among several.
            EXPECT_EQ(server.Bodies(path), std::vector<std::string>{"action=count_marker&marker_name=test"});
        }
    }
}

} // namespace
