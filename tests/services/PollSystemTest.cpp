#include "services/API_Result.hpp"
#include "services/PollSystem.hpp"

#include "app/SceneManager.hpp"
#include "platform/app/app.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"
#include "tests/services/ServiceServer.hpp"

#include <gtest/gtest.h>

#include <locale>
#include <optional>

using namespace vantrel;
using namespace service_tests;
using namespace testing_support;

namespace {

constexpr const char* kDevices = "/api/ar/devices";

// The registration form as a scene: the component first, its widgets in a later root.
const char* kRegistrationScene = R"([
  {"name": "Poll", "components": [{"type": "PollSystem", "inputName": "Canvas/Name", "inputSchool": "Canvas/School",
     "inputGrade": "Canvas/Grade", "panelMsg": "Canvas/PanelMsg", "msg": "Canvas/PanelMsg/Msg"}]},
  {"name": "Canvas", "children": [
    {"name": "Name", "components": [{"type": "InputField"}]},
    {"name": "School", "components": [{"type": "InputField"}]},
    {"name": "Grade", "components": [{"type": "Dropdown", "options": [{"text": "M1"}, {"text": "M2"}, {"text": "M3"}]}]},
    {"name": "PanelMsg", "active": false, "children": [{"name": "Msg", "components": [{"type": "Text"}]}]}
  ]}
])";

// A number format that writes "," for the decimal point, as some phones' languages do.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

class PollSystemTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        project.Scene("Start", R"([{"name": "First", "components": [
                                     {"type": "AndroidSplitLoadFirstScene", "nextScene": "Registration"}]}])")
            .Scene("Registration", kRegistrationScene)
            .Scene("Loading", R"([{"name": "Loading", "components": [{"type": "LoadingSceneManager"}]}])")
            .Scene("Scene_Logo", "[]");
    }

    // The registration scene, started, with the form filled in.
    std::unique_ptr<AppHarness> Open(HarnessOptions options, const std::string& name = "Somchai",
                                     const std::string& school = "School", int userType = 0, int grade = 0)
    {
        if (!options.settings.count("API_HOST"))
            options.settings["API_HOST"] = server.Url();
        auto app = std::make_unique<AppHarness>(project, options);
        app->Load("Registration");
        app->Frames(2); // Start runs, the location service settles
        poll = app->Find("Poll")->GetComponent<PollSystem>();
        app->Find("Canvas/Name")->GetComponent<engine::InputField>()->SetText(name);
        app->Find("Canvas/School")->GetComponent<engine::InputField>()->SetText(school);
        app->Find("Canvas/Grade")->GetComponent<engine::Dropdown>()->SetValue(grade);
        poll->SetUserType(userType);
        return app;
    }

    static engine::GameObject* Panel(AppHarness& app) { return FindAny(app, "Canvas/PanelMsg"); }
    static std::string Message(AppHarness& app)
    {
        return FindAny(app, "Canvas/PanelMsg/Msg")->GetComponent<engine::Text>()->text;
    }

    TempProject project;
    ServiceServer server;
    PollSystem* poll = nullptr;
};

} // namespace

struct FormCase {
    const char* label;
    std::string name, school;
    int userType, grade;
    std::optional<std::string> fix;
    bool commaLocale;
    std::string userField, gradeField, latitude, longitude;
};

TEST_F(PollSystemTest, the_form_arrives_field_by_field_in_order_and_intact_and_is_never_logged)
{
    const FormCase cases[] = {
        {"teacher, third grade, no fix", "สมชาย ใจดี & co = 1+1", "โรงเรียน  a=b&c", 1, 2, std::nullopt, false, "02",
         "03", "0", "0"},
        {"parent, first grade, a fix under a comma number format", "name=%41&x", " + ", 2, 0, "13.7563,-100.5018",
         true, "03", "01", "13.7563", "-100.5018"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.label);
        server.Answer(kDevices, {200, R"({"status":"500","message":"x"})"});
        HarnessOptions options;
        options.settings["device_id"] = "dev ice&id=7";
        if (c.fix)
            options.settings["location.fix"] = *c.fix;
        std::locale previous = c.commaLocale ? std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))
                                             : std::locale();
        size_t before = server.Count();
        auto app = Open(options, c.name, c.school, c.userType, c.grade);
        poll->PostData();
        ASSERT_TRUE(SettleRequests(*app));
        if (c.commaLocale)
            std::locale::global(previous);

        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const Received& got = requests.back();
        EXPECT_EQ(got.path, kDevices);
        EXPECT_EQ(got.contentType, "application/x-www-form-urlencoded");
        const Fields want{{"device_id", "dev ice&id=7"}, {"name", c.name},
            {"user_type", c.userField}, {"school_name", c.school}, {"grade", c.gradeField},
            {"latitude", c.latitude}, {"longitude", c.longitude}, {"devicesar", ""}, {"ar_applicationname", ""}};
        EXPECT_EQ(got.fields, want);
        EXPECT_EQ(got.serverParams, want.size()) << "the server library split or joined a field: " << got.body;
        for (const auto& text : app->log.Texts()) {
            EXPECT_EQ(text.find(c.name), std::string::npos) << text;
            EXPECT_EQ(text.find(c.school), std::string::npos) << text;
            EXPECT_EQ(text.find("dev ice"), std::string::npos) << text;
        }
    }
}

enum class Outcome { Registered, Panel, Nothing };

struct ReplyCase {
    const char* label;
    Reply reply;
    Outcome outcome;
    std::string panelText;
};

TEST_F(PollSystemTest, every_reply_text_leads_to_registration_the_message_panel_or_nothing)
{
    const std::string huge(4 << 20, 'x');
    const ReplyCase cases[] = {
        {"status 200", {200, R"({"status":"200","message":"ok"})"}, Outcome::Registered, ""},
        {"status 200 without a message", {200, R"({"status":"200"})"}, Outcome::Registered, ""},
        {"another status", {200, R"({"status":"409","message":"ลงทะเบียนแล้ว"})"}, Outcome::Panel, "ลงทะเบียนแล้ว"},
        {"markup is shown as it is", {200, R"({"status":"400","message":"<b>bad</b> &amp; <i>"})"}, Outcome::Panel,
         "<b>bad</b> &amp; <i>"},
        {"an HTTP error with a JSON body", {500, R"({"status":"500","message":"down"})"}, Outcome::Panel, "down"},
        {"a number status is not the text 200", {200, R"({"status":200,"message":"num"})"}, Outcome::Panel, "num"},
        {"invalid UTF-8 in the message", {200, "{\"status\":\"1\",\"message\":\"a\xff\"}"}, Outcome::Panel,
         "a\xEF\xBF\xBD"},
        {"an HTML page", {502, "<html><body>Bad Gateway</body></html>", "text/html"}, Outcome::Nothing, ""},
        {"an empty reply", {200, ""}, Outcome::Nothing, ""},
        {"blanks only", {200, " \r\n "}, Outcome::Nothing, ""},
        {"a JSON array", {200, R"([{"status":"200"}])"}, Outcome::Nothing, ""},
        {"a JSON string", {200, R"("200")"}, Outcome::Nothing, ""},
        {"null", {200, "null"}, Outcome::Nothing, ""},
        {"truncated JSON", {200, R"({"status":"200","mess)"}, Outcome::Nothing, ""},
        {"four megabytes of text", {200, huge, "text/plain"}, Outcome::Nothing, ""},
        {"nested far too deep", {200, std::string(200000, '[')}, Outcome::Nothing, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        server.Answer(kDevices, c.reply);
        auto app = Open({});
        poll->PostData();
        if (c.outcome == Outcome::Registered) {
            ASSERT_TRUE(app->RunUntil([&] { return app->engine->activeSceneName() == "Scene_Logo"; }));
            EXPECT_EQ(engine::PlayerPrefs::GetString("Poll"), "true");
            EXPECT_TRUE(app->log.Contains("Status ==> 200"));
            continue;
        }
        ASSERT_TRUE(SettleRequests(*app));
        EXPECT_EQ(app->engine->activeSceneName(), "Registration");
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Poll"));
        EXPECT_EQ(Panel(*app)->activeSelf(), c.outcome == Outcome::Panel);
        if (c.outcome == Outcome::Panel) {
            EXPECT_EQ(Message(*app), c.panelText);
            EXPECT_TRUE(app->log.Contains("Message ==> " + c.panelText));
        } else {
            EXPECT_FALSE(app->log.Contains("Status ==> "));
        }
    }
}

TEST_F(PollSystemTest, status_200_opens_the_logo_through_loading_and_the_next_launch_skips_registration)
{
    server.Answer(kDevices, {200, R"({"status":"200","message":"Success"})"});
    auto app = Open({});
    poll->PostData();
    std::vector<std::string> scenes;
    ASSERT_TRUE(app->RunUntil([&] {
        const std::string& now = app->engine->activeSceneName();
        if (scenes.empty() || scenes.back() != now)
            scenes.push_back(now);
        return now == "Scene_Logo";
    }));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Registration", "Loading", "Scene_Logo"}));
    EXPECT_EQ(SceneManager::sceneName, "Scene_Logo");
    const auto dataRoot = app->dataRoot;
    app.reset();

    SceneManager::sceneName.reset();
    AppHarness next(project, {.dataRoot = dataRoot});
    next.Load("Start");
    ASSERT_TRUE(next.RunUntil([&] { return next.engine->activeSceneName() == "Scene_Logo"; }));
    EXPECT_EQ(server.Count(), 1u);
}

TEST_F(PollSystemTest, no_answer_ends_the_wait_and_shows_nothing)
{
    struct Case {
        const char* label;
        bool refused;
    };
    for (const Case c : {Case{"connection refused", true}, Case{"a server that never answers", false}}) {
        SCOPED_TRACE(c.label);
        HarnessOptions options;
        if (c.refused) {
            options.settings["API_HOST"] = ClosedUrl();
        } else {
            server.Hold();
            engine::WebRequests::SetTimeouts(1, 1, 2);
        }
        auto app = Open(options);
        poll->PostData();
        ASSERT_TRUE(SettleRequests(*app, 15));
        server.Release();
        engine::WebRequests::ResetTimeouts();
        EXPECT_EQ(app->engine->activeSceneName(), "Registration");
        EXPECT_FALSE(Panel(*app)->activeSelf());
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Poll"));
        EXPECT_FALSE(app->log.Contains("Status ==> "));
    }
}

TEST_F(PollSystemTest, checking_lists_the_missing_fields_name_first_and_logs_grade_and_user_type)
{
    struct Case {
        std::string name, school;
        bool valid;
        std::string message;
    };
    const Case cases[] = {
        {"", "", false, "กรุณาใส่ชื่อ-นามสกุล\nกรุณาใส่ชื่อโรงเรียน\n"},
        {"", "S", false, "กรุณาใส่ชื่อ-นามสกุล\n"},
        {"N", "", false, "กรุณาใส่ชื่อโรงเรียน\n"},
        {" ", "  ", true, ""},
    };
    auto app = Open({}, "", "", 1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("name '" + c.name + "', school '" + c.school + "'");
        poll->inputName->SetText(c.name);
        poll->inputSchool->SetText(c.school);
        app->log.Clear();
        EXPECT_EQ(poll->Checking(), c.valid);
        EXPECT_EQ(poll->errorMsg, c.message);
        EXPECT_EQ(app->log.Texts(), (std::vector<std::string>{"Grade ==> 03", "User ==> 02"}));
    }
}

TEST_F(PollSystemTest, submit_of_an_incomplete_form_shows_the_message_panel)
{
    auto app = Open({}, "", "");
    poll->Submit();
    EXPECT_TRUE(Panel(*app)->activeSelf());
    EXPECT_EQ(Message(*app), "กรุณาใส่ชื่อ-นามสกุล\nกรุณาใส่ชื่อโรงเรียน\n");
    app->Frames(2);
    EXPECT_EQ(app->engine->activeSceneName(), "Registration");
}

TEST_F(PollSystemTest, submit_of_a_valid_form_opens_the_logo_directly_without_posting)
{
    auto app = Open({});
    poll->Submit();
    app->Frames(1);
    EXPECT_EQ(app->engine->activeSceneName(), "Scene_Logo");
    EXPECT_FALSE(SceneManager::sceneName.has_value()) << "the change must not go through Loading";
    EXPECT_EQ(engine::WebRequests::Active(), 0u);
    EXPECT_EQ(server.Count(), 0u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Poll"));
    const auto dataRoot = app->dataRoot;
    app.reset();

    AppHarness next(project, {.dataRoot = dataRoot});
    next.Load("Start");
    ASSERT_TRUE(next.RunUntil([&] { return next.engine->activeSceneName() == "Registration"; }));
}

TEST_F(PollSystemTest, the_registration_address_defaults_to_the_api_host_and_the_app_name_to_the_scene_value)
{
    project.Scene("Named", R"([{"name": "Poll", "components": [{"type": "PollSystem", "applicationname": "Vantrel M1"}]}])");
    {
        AppHarness app(project, {.settings = {{"API_HOST", "http://127.0.0.1:9/"}}});
        app.Load("Named");
        EXPECT_EQ(app.Find("Poll")->GetComponent<PollSystem>()->url, "http://127.0.0.1:9/api/ar/devices");
        EXPECT_EQ(PollSystem::ar_applicationname, "Vantrel M1");
    }
    AppHarness builtIn(project);
    builtIn.Load("Named");
    EXPECT_EQ(builtIn.Find("Poll")->GetComponent<PollSystem>()->url, "https://api.vantrel.example/api/ar/devices");
}

TEST_F(PollSystemTest, the_sample_registration_scene_posts_what_its_controls_fill_in)
{
    project.Scene("SampleRegistration", ReadText(fs::path(VANTREL_SOURCE_DIR) / "sample/scenes/Registration.json"));
    server.Answer(kDevices, {200, R"({"status":"403","message":"closed"})"});
    AppHarness app(project, {.settings = {{"API_HOST", server.Url()}}});
    app.Load("SampleRegistration");
    app.Frames(1);
    app.Find("Canvas/Name")->GetComponent<engine::InputField>()->Type("Nok");
    app.Find("Canvas/School")->GetComponent<engine::InputField>()->Type("Wat");
    app.Find("Canvas/Grade")->GetComponent<engine::Dropdown>()->SetValue(1);
    ASSERT_TRUE(app.Find("Canvas/Parent")->GetComponent<engine::Button>()->Press());
    ASSERT_TRUE(app.Find("Canvas/Send")->GetComponent<engine::Button>()->Press());
    ASSERT_TRUE(app.RunUntil([&] { return FindAny(app, "Canvas/PanelMsg")->activeSelf(); }));
    EXPECT_EQ(FindAny(app, "Canvas/PanelMsg/Msg")->GetComponent<engine::Text>()->text, "closed");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const Fields& f = requests[0].fields;
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[1], (std::pair<std::string, std::string>{"name", "Nok"}));
    EXPECT_EQ(f[2], (std::pair<std::string, std::string>{"user_type", "03"}));
    EXPECT_EQ(f[4], (std::pair<std::string, std::string>{"grade", "02"}));
    EXPECT_FALSE(f[8].second.empty()) << "the sample scene names the app";

    ASSERT_TRUE(app.Find("Canvas/Check")->GetComponent<engine::Button>()->Press());
    app.Frames(1);
    EXPECT_EQ(app.engine->activeSceneName(), "Scene_Logo");
}
