// The content-version check of the volume menu: the keeper of each grade, its version file and the
// two fetchers, against a real server on 127.0.0.1 and real download panels.
#include "content/JsonM1.hpp"
#include "content/JsonM2.hpp"
#include "content/JsonM3.hpp"
#include "content/JsonVersionApp.hpp"
#include "content/LoadFile.hpp"
#include "content/SaveM1.hpp"
#include "content/SaveM2.hpp"
#include "content/SaveM3.hpp"
#include "content/SaveSystemM1.hpp"
#include "content/SaveSystemM2.hpp"
#include "content/SaveSystemM3.hpp"
#include "content/VersionAppVUQO.hpp"
#include "content/VersionDataM1.hpp"
#include "content/VersionDataM2.hpp"
#include "content/VersionDataM3.hpp"
#include "platform/input/input.hpp"
#include "platform/formats/nrbf.hpp"
#include "platform/core/registry.hpp"
#include "platform/engine/engine.hpp"
#include "platform/ui/ui.hpp"
#include "tests/content/ReplyServer.hpp"
#include "tests/support/AppFixture.hpp"
#include "tests/support/AppStatics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using content_tests::ReplyServer;
using engine::Json;
using testing_support::AppHarness;
using testing_support::TempProject;
using vantrel::GradeName;
using Bytes = std::vector<std::uint8_t>;
using Tokens = std::vector<std::optional<std::string>>;

// Two version replies: JSON objects whose whole text is the token.
const std::string kReply1 = R"({"data":{},"msg_text":"1.0.3"})";
const std::string kReply2 = R"({"data":{},"msg_text":"2.0.0"})";
// kReply2 with one character changed.
const std::string kReply2Changed = R"({"data":{},"msg_text":"2.0.1"})";

// ---- Scenes ------------------------------------------------------------------------------------

Json Widget(const std::string& name, const std::string& type)
{
    // The object carries one component, named only by its type. The parents' scene values refer to
    // it by path, as in "parent/name".
    return {{"name", name}, {"components", Json::array({{{"type", type}}})}};
}

// The scene object takes the Thai prefix and the store folder the Latin one. VolumeFolder(1, 2)
// gives "M1V2", the folder PutBundle has to fill for that panel.
std::string VolumeName(int grade, int volume) { return GradeName("ม", grade, "เล่ม" + std::to_string(volume)); }
std::string VolumeFolder(int grade, int volume) { return GradeName("M", grade, "V" + std::to_string(volume)); }

// A download panel with one content, "Lesson1"; it is complete when its bundle is in the store.
Json Panel(int grade, int volume)
{
    // The button and text paths below start from this name, so each suffix has to match a child
    // listed at the end of the function. Renaming one side alone leaves the panel without that
    // widget.
    const std::string name = VolumeName(grade, volume);
    // The dead URL gives the panel no download source. Whether its content is complete then
    // depends only on what PutBundle wrote before the scene was loaded.
    Json loadFile = {
        {"type", "LoadFile"},
        {"urlPath", ReplyServer::DeadUrl()},
        {"subjectPath", "Math"},
        {"folderPath", VolumeFolder(grade, volume)},
        {"listFileDownload", Json::array({{{"contentName", "Lesson1"}}})},
        {"btnDownload", name + "/Download"},
        {"btnUpdate", name + "/Update"},
        {"btnPlayAR", name + "/Play"},
        {"btnDelete", name + "/Delete"},
        {"progressDownloadText", name + "/DownloadText"},
        {"progressUpdateText", name + "/UpdateText"},
        {"loadbar", name + "/Bar"},
    };
    return {{"name", name},
            {"components", Json::array({loadFile})},
            {"children", Json::array({Widget("Download", "Button"), Widget("Update", "Button"),
                                      Widget("Play", "Button"), Widget("Delete", "Button"),
                                      Widget("DownloadText", "Text"), Widget("UpdateText", "Text"),
                                      Widget("Bar", "Image")})}};
}

// What one grade's scene varies: the two fetcher addresses and the keeper's starting values.
// urls[0] belongs to volume 1 and urls[1] to volume 2.
struct GradeSetup {
    int grade = 1;
    std::array<std::string, 2> urls;
    Json keeperFields = Json::object(); // extra scene values of the keeper
};

// The fetchers first and the keeper after them: lookups must not depend on the scene's order.
Json GradeScene(const GradeSetup& setup)
{
    const int g = setup.grade;
    Json objects = Json::array();
    for (int v = 1; v <= 2; ++v) {
        // For grade 1 and volume 2 this is object "jsonM1_2" with a JsonM1 component. Its JsonText
        // starts as "pending", the marker by which Launch tells a fetcher still waiting from one
        // that has received an empty reply.
        const std::string name = GradeName("jsonM", g, "_" + std::to_string(v));
        objects.push_back({{"name", name},
                           {"components", Json::array({{{"type", GradeName("JsonM", g)},
                                                        {"URL", setup.urls[v - 1]},
                                                        {"ShowMsg", name + "/Msg"},
                                                        {"JsonText", "pending"}}})},
                           {"children", Json::array({Widget("Msg", "Text")})}});
    }
    const std::string keeperName = GradeName("CheckUpdateM", g);
    // Three spellings differ only in case and must not be mixed: "versionappM1_1" is the Text
    // shown in the scene, "VersionAppM1_1" is the keeper's token, and "versionAppM1_1" is the
    // member in the version file.
    Json keeper = {{"type", GradeName("SaveM", g)},
                   {GradeName("versionappM", g, "_1"), keeperName + "/Kept1"},
                   {GradeName("versionappM", g, "_2"), keeperName + "/Kept2"}};
    // Merged last, so a case can add tokens or replace a value set above.
    keeper.update(setup.keeperFields);
    objects.push_back({{"name", keeperName},
                       {"components", Json::array({keeper})},
                       {"children", Json::array({Widget("Kept1", "Text"), Widget("Kept2", "Text")})}});
    objects.push_back(Panel(g, 1));
    objects.push_back(Panel(g, 2));
    return objects;
}

// ---- Looking at the app ------------------------------------------------------------------------

fs::path VersionFile(const AppHarness& app, int grade) { return app.Persistent() / GradeName("M", grade, ".fun"); }

// The path repeats the panel's subjectPath, folderPath and contentName, for example
// Math/M1V2/Lesson1/Lesson1_Android.bundle3d. If Panel changes any of them this must follow, or
// the content counts as incomplete. Call it before the scene loads.
void PutBundle(const AppHarness& app, int grade, int volume)
{
    testing_support::WriteText(app.Persistent() / "Math" / VolumeFolder(grade, volume) / "Lesson1" /
                                   "Lesson1_Android.bundle3d",
                               "bundle");
}

// Stores both tokens as a record of the given grade, where an empty optional becomes a null string
// and not "". The tokens argument must hold two entries, as both are indexed directly. The file
// has to be in place before the scene is loaded.
void WriteVersionFile(const AppHarness& app, int grade, const Tokens& tokens)
{
    auto bytes = engine::nrbf::WriteStringRecord(
        GradeName("VersionDataM", grade), engine::nrbf::kAppLibraryName,
        {{GradeName("versionAppM", grade, "_1"), tokens[0]}, {GradeName("versionAppM", grade, "_2"), tokens[1]}});
    ASSERT_TRUE(bytes.ok());
    testing_support::WriteText(VersionFile(app, grade), std::string(bytes->begin(), bytes->end()));
}

// The text is copied into unsigned bytes, the form that ReadStringRecord takes and that a
// byte-by-byte comparison needs.
Bytes FileBytes(const fs::path& file)
{
    std::string text = testing_support::ReadText(file);
    return Bytes(text.begin(), text.end());
}

// Finds an object by name and returns its component of type T. A wrong name or type throws with
// the object's name, which fails the running test with a readable message in place of a null
// dereference.
template <typename T>
T& ComponentOn(const AppHarness& app, const std::string& object)
{
    engine::GameObject* found = app.Find(object);
    if (!found)
        throw std::runtime_error("no object " + object);
    T* component = found->GetComponent<T>();
    if (!component)
        throw std::runtime_error("no component on " + object);
    return *component;
}

// The panel's buttons and ready flag in one line, so a failure shows the whole state.
std::string PanelState(const vantrel::LoadFile& panel)
{
    // activeSelf is the button's own flag, so the result does not depend on whether a parent
    // object is hidden.
    auto shown = [](const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf() ? "1" : "0"; };
    return std::string("delete ") + shown(panel.btnDelete) + " download " + shown(panel.btnDownload) + " update " +
           shown(panel.btnUpdate) + " play " + shown(panel.btnPlayAR) + " ready " + (panel.isReady ? "1" : "0");
}

// The three outcomes of a decision. Incomplete content gives standby whatever the tokens are.
// Complete content gives finish when the reply equals the kept token, and update otherwise; play
// is offered in both, but only finish sets the ready flag.
const std::string kStandby = "delete 0 download 1 update 0 play 0 ready 0";
const std::string kUpdate = "delete 1 download 0 update 1 play 1 ready 0";
const std::string kFinish = "delete 1 download 0 update 0 play 1 ready 1";
// As the scene made it, with play shown for complete content: nothing decided yet.
const std::string kUndecided = "delete 1 download 1 update 1 play 1 ready 0";

// Counts log lines equal to the whole text. Short texts such as "M" or "Finish" could also occur
// inside other lines, so a substring count would not do for them.
size_t ExactCount(const AppHarness& app, const std::string& text)
{
    auto texts = app.log.Texts();
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
}

// A case prepares replies, bundles and version file first and loads the scene last, because the
// fetchers ask and the keeper reads as soon as the menu runs. The AppHarness is a local of each
// test, so it is destroyed before the project and server held here.
class VersionCheckTest : public ::testing::Test {
protected:
    // The scene is listed before any engine opens the project; its content is set per case.
    void SetUp() override
    {
        // Static members such as SaveM1::checkLoad outlive an app within the process, so what an
        // earlier test left there would otherwise leak into this one.
        testing_support::ResetAppStatics();
        project.Scene("VolumeMenu", "[]");
    }

    // Launches grade 1's menu with the bundles and version file given, then waits until both
    // fetchers hold a reply (their scene value is "pending").
    void SetScene(const GradeSetup& setup) { project.File("scenes/VolumeMenu.json", GradeScene(setup).dump()); }

    // Waiting for the text to leave "pending" also covers a fetcher without an answer, whose
    // JsonText becomes empty. It looks at the JsonM1 fetchers, so it serves grade 1 only; other
    // grades have to use SetScene and Load.
    void Launch(AppHarness& app, const GradeSetup& setup)
    {
        SetScene(setup);
        app.Load("VolumeMenu");
        ASSERT_TRUE(app.RunUntil([&] { return !Fetcher(app, 1).JsonText.starts_with("pending") &&
                                              !Fetcher(app, 2).JsonText.starts_with("pending"); }));
    }

    // These three shortcuts are bound to grade 1 by their types. They look the component up anew
    // on each call, so call them after the scene has loaded.
    static vantrel::JsonM1& Fetcher(const AppHarness& app, int volume)
    {
        return ComponentOn<vantrel::JsonM1>(app, GradeName("jsonM", 1, "_" + std::to_string(volume)));
    }
    static vantrel::SaveM1& Keeper(const AppHarness& app) { return ComponentOn<vantrel::SaveM1>(app, "CheckUpdateM1"); }
    static vantrel::LoadFile& Volume(const AppHarness& app, int volume)
    {
        return ComponentOn<vantrel::LoadFile>(app, VolumeName(1, volume));
    }

    TempProject project;
    ReplyServer server;
};

// ---- Decisions ---------------------------------------------------------------------------------

TEST_F(VersionCheckTest, FirstRunFollowsContentAndSetVersionSavesBothTokensOneFrameAfterOneSecond)
{
    server.Reply("/m1_1", kReply1);
    server.Reply("/m1_2", kReply2);
    AppHarness app(project);
    PutBundle(app, 1, 2); // volume 1 incomplete, volume 2 complete
    Launch(app, {1, {server.Url("/m1_1"), server.Url("/m1_2")}});

    EXPECT_EQ(ExactCount(app, "Save file not found in" + VersionFile(app, 1).string()), 1u);
    EXPECT_EQ(PanelState(Volume(app, 1)), kStandby);
    // Never saved: the kept token is the scene's empty text, which the reply is not.
    EXPECT_EQ(PanelState(Volume(app, 2)), kUpdate);

    // The operation is registered under a name with the grade in it, SetVerSion1_1, while the C++
    // method is SetVerSion_1. It changes the token in memory at once; the file follows later.
    vantrel::SaveM1& keeper = Keeper(app);
    const double asked = engine::Time::timeAsDouble();
    ASSERT_TRUE(engine::CallOperation(keeper, "SetVerSion1_1", {}).ok());
    EXPECT_EQ(keeper.VersionAppM_1, kReply1);
    EXPECT_TRUE(app.log.Contains("อัพเดทแล้ว"));
    // The delayed save runs in the first frame one second on; that frame's keeper step came before it.
    while (engine::Time::timeAsDouble() + 1e-9 < asked + 1.0) {
        // The loop's last frame is the one that brings the time to asked + 1.0, and even after it
        // the file must be absent. The frame after the loop is then the one that writes. The 1e-9
        // absorbs rounding in the summed frame times, which could otherwise add a frame.
        app.Frames(1);
        ASSERT_FALSE(fs::exists(VersionFile(app, 1)));
    }
    app.Frames(1);
    ASSERT_TRUE(fs::exists(VersionFile(app, 1)));
    EXPECT_TRUE(app.log.Contains("Save Game"));
    auto stored = engine::nrbf::ReadStringRecord(FileBytes(VersionFile(app, 1)), "VersionDataM1",
                                                 {"versionAppM1_1", "versionAppM1_2"});
    ASSERT_TRUE(stored.ok()) << stored.error().message;
    // Only volume 1 was confirmed. Volume 2 keeps the empty text it started with, although its
    // reply has arrived, and that is stored as "" and not as none.
    EXPECT_EQ(*stored, (Tokens{kReply1, ""}));
}

// One row of the decision table. Index 0 of each array is volume 1, and states holds the
// PanelState text expected once both replies are in.
struct DecisionCase {
    const char* name;
    std::optional<Tokens> file; // none: no version file
    std::array<std::optional<std::string>, 2> replies; // none: no answer at all
    std::array<bool, 2> complete;
    std::array<std::string, 2> states;
};

TEST_F(VersionCheckTest, EachReplyDecidesBothVolumesAgainstTheirKeptTokens)
{
    // In the first row volume 1 has "1.0.3" both kept and replied and finishes, while volume 2
    // keeps "2.0.0" and gets "2.0.1", so it must update. In the third row both replies are empty
    // text: that equals the kept "" of volume 1 but not the missing token of volume 2.
    const DecisionCase cases[] = {
        {"equal token finishes, one character changed updates", Tokens{kReply1, kReply2},
         {kReply1, kReply2Changed}, {true, true}, {kFinish, kUpdate}},
        {"incomplete content stays in standby", Tokens{kReply1, kReply2}, {kReply1, kReply2Changed},
         {false, false}, {kStandby, kStandby}},
        {"no answer is the empty text, which only an empty token equals, never none", Tokens{"", std::nullopt},
         {std::nullopt, std::nullopt}, {true, true}, {kFinish, kUpdate}},
        {"an empty reply equals an empty kept token", Tokens{"", kReply2}, {"", ""}, {true, true},
         {kFinish, kUpdate}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts a fresh app in the same process, so the statics have to be cleared per
        // row and not just in SetUp.
        testing_support::ResetAppStatics();
        ++index;
        std::array<std::string, 2> urls;
        for (int v = 0; v < 2; ++v) {
            // Paths such as "/case1_0" are used by one row only, so a reply set for an earlier row
            // cannot answer a later one.
            const std::string path = "/case" + std::to_string(index) + "_" + std::to_string(v);
            if (c.replies[v])
                server.Reply(path, *c.replies[v]);
            urls[v] = c.replies[v] ? server.Url(path) : ReplyServer::DeadUrl();
        }
        AppHarness app(project);
        for (int v = 0; v < 2; ++v)
            if (c.complete[v])
                PutBundle(app, 1, v + 1);
        if (c.file)
            WriteVersionFile(app, 1, *c.file);
        Launch(app, {1, urls});
        for (int v = 0; v < 2; ++v) {
            // A dead address leaves the empty text in JsonText, not the scene's "pending", and
            // that empty text is what gets compared with the kept token.
            EXPECT_EQ(Fetcher(app, v + 1).JsonText, c.replies[v].value_or(""));
            EXPECT_EQ(PanelState(Volume(app, v + 1)), c.states[v]) << "volume " << v + 1;
        }
    }
}

TEST_F(VersionCheckTest, VolumeTwoRepliesLaterAndIsDecidedTwice)
{
    server.Reply("/m1_1", kReply1);
    server.Reply("/m1_2", kReply2);
    // Holds back volume 2's answer until Release, which makes the order of the two replies
    // certain.
    server.Hold("/m1_2");
    AppHarness app(project);
    PutBundle(app, 1, 1);
    PutBundle(app, 1, 2);
    WriteVersionFile(app, 1, {kReply1, kReply2});
    // Launch would wait for both replies and the second one is held, so the scene is set and
    // loaded by hand.
    SetScene({1, {server.Url("/m1_1"), server.Url("/m1_2")}});
    app.Load("VolumeMenu");

    ASSERT_TRUE(app.RunUntil([&] { return Fetcher(app, 1).JsonText == kReply1; }));
    // Volume 2 was decided with what its fetcher held before its own reply: the scene's "pending".
    EXPECT_EQ(PanelState(Volume(app, 1)), kFinish);
    // Its content is complete, but "pending" differs from the kept token, so it shows update until
    // its own reply comes.
    EXPECT_EQ(PanelState(Volume(app, 2)), kUpdate);
    // One line, from volume 1, since volume 2 did not finish in this round.
    EXPECT_EQ(ExactCount(app, "Finish"), 1u);

    server.Release("/m1_2");
    ASSERT_TRUE(app.RunUntil([&] { return Fetcher(app, 2).JsonText == kReply2; }));
    // The second reply now equals the kept token, which turns the earlier update into finish
    // without another load.
    EXPECT_EQ(PanelState(Volume(app, 2)), kFinish);
    EXPECT_EQ(ExactCount(app, "Finish"), 3u); // both volumes again
}

TEST_F(VersionCheckTest, ReplyThatIsNotAJsonObjectDecidesNothingAndIsNotLogged)
{
    // Covers text that does not parse, valid JSON of other kinds, and an object whose "data" is
    // not an object itself. The last one shows that being an object is not enough.
    const char* replies[] = {"<html><body>502 Bad Gateway</body></html>", "1.0.3", "[1, 2]", R"("1.0.3")",
                             R"({"data": "not an object"})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        server.Reply("/bad", reply);
        AppHarness app(project);
        PutBundle(app, 1, 1);
        PutBundle(app, 1, 2);
        Launch(app, {1, {server.Url("/bad"), server.Url("/bad")}});
        // The wait in Launch ends as soon as JsonText changes. One more frame gives the fetcher
        // time to copy it into the ShowMsg text.
        app.Frames(1);
        for (int v = 1; v <= 2; ++v) {
            EXPECT_EQ(Fetcher(app, v).JsonText, reply);
            EXPECT_EQ(Fetcher(app, v).ShowMsg->text, reply);
            // Both bundles are present, so a decision would have changed the buttons; they stay as
            // the scene set them.
            EXPECT_EQ(PanelState(Volume(app, v)), kUndecided);
        }
        // The raw reply still reaches JsonText and the screen, but no log line consists of it.
        EXPECT_EQ(ExactCount(app, reply), 0u);
    }
}

TEST_F(VersionCheckTest, MKeyAsksAgain)
{
    server.Reply("/m1_1", kReply1);
    server.Reply("/m1_2", kReply2);
    AppHarness app(project);
    Launch(app, {1, {server.Url("/m1_1"), server.Url("/m1_2")}});
    // Loading the scene sends one request per fetcher, which is the base for the count of two
    // below.
    ASSERT_EQ(server.Count("/m1_1"), 1);
    EXPECT_EQ(server.Bodies("/m1_1"), std::vector<std::string>{""}); // an empty form

    // Setting the same path again replaces its reply, so the next request can be told from the
    // first by its text.
    server.Reply("/m1_1", kReply2Changed);
    // The key is queued and takes effect in the next frame, so the frame has to run before the log
    // is checked.
    app.engine->input().QueueKeyDown("M");
    app.Frames(1);
    EXPECT_EQ(ExactCount(app, "M"), 2u); // one line per fetcher
    ASSERT_TRUE(app.RunUntil([&] { return Fetcher(app, 1).JsonText == kReply2Changed; }));
    EXPECT_EQ(server.Count("/m1_1"), 2);
    app.Frames(1);
    EXPECT_EQ(Fetcher(app, 1).ShowMsg->text, kReply2Changed);
}

// ---- The version file --------------------------------------------------------------------------

struct UnreadableCase {
    // make receives the version file's path and puts something there that cannot be loaded; for
    // the folder case that is a directory of the same name.
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST_F(VersionCheckTest, UnreadableVersionFileKeepsTheTokensWithOneLogLine)
{
    auto writeBytes = [](const fs::path& file, const Bytes& bytes) {
        testing_support::WriteText(file, std::string(bytes.begin(), bytes.end()));
    };
    // Builds a valid record with the tokens "a" and "b" under the class name given. The cases
    // below then damage one property of it, so a refusal can be traced to that property.
    auto stream = [](const char* className) {
        return engine::nrbf::WriteStringRecord(className, engine::nrbf::kAppLibraryName,
                                               {{"versionAppM1_1", "a"}, {"versionAppM1_2", "b"}})
            .value();
    };
    const UnreadableCase cases[] = {
        {"garbage", [&](const fs::path& f) { testing_support::WriteText(f, "not a version file at all"); }},
        {"empty", [&](const fs::path& f) { testing_support::WriteText(f, ""); }},
        {"cut short",
         [&](const fs::path& f) {
             Bytes bytes = stream("VersionDataM1");
             // Keeps the first half, so the stream begins as a valid record and ends before it is
             // complete.
             bytes.resize(bytes.size() / 2);
             writeBytes(f, bytes);
         }},
        {"another grade's record", [&](const fs::path& f) { writeBytes(f, stream("VersionDataM2")); }},
        {"far too large",
         [&](const fs::path& f) {
             Bytes bytes = stream("VersionDataM1");
             // Grows the file to 2 << 20, which is 2,097,152 bytes, by adding zeros. The record at
             // its start is still intact, so only the size sets it apart.
             bytes.resize(2 << 20, 0);
             writeBytes(f, bytes);
         }},
        {"a folder", [&](const fs::path& f) { fs::create_directories(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ResetAppStatics();
        AppHarness app(project);
        c.make(VersionFile(app, 1));
        // The starting tokens differ from the "a" and "b" in the damaged records, so even a partly
        // applied load would show in the checks below.
        SetScene({1,
                  {ReplyServer::DeadUrl(), ReplyServer::DeadUrl()},
                  {{"VersionAppM1_1", "keep1"}, {"VersionAppM1_2", "keep2"}}});
        app.Load("VolumeMenu");
        app.Frames(1);
        vantrel::SaveM1& keeper = Keeper(app);
        EXPECT_EQ(keeper.VersionAppM_1, "keep1");
        EXPECT_EQ(keeper.VersionAppM_2, "keep2");
        EXPECT_EQ(keeper.versionappM_1->text, "keep1");
        EXPECT_FALSE(vantrel::SaveM1::checkLoad);
        // The path may appear in one line only, so the failure is neither silent nor reported
        // twice.
        EXPECT_EQ(app.log.Count(VersionFile(app, 1).string()), 1u);
    }
}

TEST_F(VersionCheckTest, ReplyTooLargeForTheVersionFileIsNotKeptAndTheEarlierFileStays)
{
    // Just over what the reader takes once the record's framing is added.
    const std::string huge(vantrel::GradeSaveSystem<1>::kMaxFileBytes, 'v');
    // The reply is plain text and not JSON, so it decides nothing, yet the fetcher still holds it
    // and the keeper can be asked to keep it.
    server.Reply("/m1_1", huge);
    server.Reply("/m1_2", kReply2);
    AppHarness app(project);
    PutBundle(app, 1, 1);
    PutBundle(app, 1, 2);
    WriteVersionFile(app, 1, Tokens{"a", "b"});
    // Taken before the launch, so the later comparison would also catch a file that was rewritten
    // with the same tokens in another form.
    const Bytes before = FileBytes(VersionFile(app, 1));
    Launch(app, {1, {server.Url("/m1_1"), server.Url("/m1_2")}});
    ASSERT_EQ(Fetcher(app, 1).JsonText.size(), huge.size());

    vantrel::SaveM1& keeper = Keeper(app);
    // The call itself succeeds even though the token is refused. The refusal shows in the
    // unchanged token, in the log and in the file.
    ASSERT_TRUE(engine::CallOperation(keeper, "SetVerSion1_1", {}).ok());
    // The delayed half alone refuses it as well.
    ASSERT_TRUE(engine::CallOperation(keeper, "save1_1", {}).ok());
    // Two seconds is past the one-second delay, so a save scheduled by the refused call would have
    // run by now.
    ASSERT_TRUE(app.engine->RunFor(2.0).ok());
    EXPECT_EQ(keeper.VersionAppM_1, "a");
    EXPECT_FALSE(app.log.Contains("อัพเดทแล้ว"));
    // One line for each of the two calls. A delayed save left over from the first call would have
    // added a third.
    EXPECT_EQ(app.log.Count("Version reply for VersionAppM1_1 not kept: the file would be"), 2u);
    EXPECT_EQ(FileBytes(VersionFile(app, 1)), before);

    // A reply that fits is still kept and saved beside the refused one.
    ASSERT_TRUE(engine::CallOperation(keeper, "SetVerSion1_2", {}).ok());
    ASSERT_TRUE(app.engine->RunFor(2.0).ok());
    auto stored = engine::nrbf::ReadStringRecord(FileBytes(VersionFile(app, 1)), "VersionDataM1",
                                                 {"versionAppM1_1", "versionAppM1_2"});
    ASSERT_TRUE(stored.ok()) << stored.error().message;
    // The refused token keeps its earlier value "a", while the second one is replaced.
    EXPECT_EQ(*stored, (Tokens{"a", kReply2}));
}

TEST_F(VersionCheckTest, VersionFileIsTheBinaryRemotingStreamOfTheRecord)
{
    // "v9" is not a JSON object and so decides no panel, but SetVerSion stores the reply's text as
    // it is. A short text keeps the expected bytes below readable.
    server.Reply("/m1_1", "v9");
    AppHarness first(project);
    // A second token that is none holds a null record and reads back as none.
    WriteVersionFile(first, 1, {"old", std::nullopt});
    Launch(first, {1, {server.Url("/m1_1"), ReplyServer::DeadUrl()}});
    // None and the empty text stay distinct in the token, although the Text widget shows both as
    // an empty string.
    EXPECT_EQ(Keeper(first).VersionAppM_2, std::nullopt);
    EXPECT_EQ(Keeper(first).versionappM_2->text, "");
    Keeper(first).SetVerSion_1();
    // Just past the one-second delay, so the save has run before the file is read.
    ASSERT_TRUE(first.engine->RunFor(1.1).ok());

    auto text = [](std::string_view t) { return Bytes(t.begin(), t.end()); };
    // The expected stream is put together by hand and not with WriteStringRecord. A mistake shared
    // by the writer and the reader would pass a round trip but not this comparison.
    Bytes expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // header
        0x0C, 0x02, 0x00, 0x00, 0x00, 0x3E, // BinaryLibrary, LibraryId 2, a 62-byte name
    };
    // The names are preceded by their length, so changing a name also means changing the byte
    // before it: "VersionDataM1" needs 13.
    auto append = [&](const Bytes& more) { expected.insert(expected.end(), more.begin(), more.end()); };
    append(text("vantrel, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"));
    append({0x05, 0x01, 0x00, 0x00, 0x00, 0x0D}); // ClassWithMembersAndTypes, ObjectId 1, 13-byte name
    append(text("VersionDataM1"));
    append({0x02, 0x00, 0x00, 0x00, 0x0E}); // two members
    append(text("versionAppM1_1"));
    append({0x0E});
    append(text("versionAppM1_2"));
    append({0x01, 0x01, 0x02, 0x00, 0x00, 0x00}); // String, String, LibraryId 2
    append({0x06, 0x03, 0x00, 0x00, 0x00, 0x02}); // BinaryObjectString, ObjectId 3
    append(text("v9"));
    append({0x0A, 0x0B}); // ObjectNull, MessageEnd
    EXPECT_EQ(FileBytes(VersionFile(first, 1)), expected);

    // The next launch on the same data reads both back.
    first.engine.reset();
    // The first engine is shut down before this one starts. Handing over its dataRoot is what lets
    // the second app find the file the first one saved.
    AppHarness second(project, {.dataRoot = first.dataRoot});
    second.Load("VolumeMenu");
    second.Frames(1);
    EXPECT_EQ(Keeper(second).VersionAppM_1, "v9");
    // The null record survived both a save by the app and a load, without turning into "".
    EXPECT_EQ(Keeper(second).VersionAppM_2, std::nullopt);
}

TEST_F(VersionCheckTest, EveryGradeUsesItsOwnNames)
{
    for (int g = 1; g <= 3; ++g) {
        SCOPED_TRACE("grade " + std::to_string(g));
        testing_support::ResetAppStatics();
        // For grade 2 the path is "/m2_2". Volume 1 gets no answer in this test, so what is seen
        // comes from volume 2 alone.
        const std::string path = GradeName("/m", g, "_2");
        server.Reply(path, kReply2);
        AppHarness app(project);
        PutBundle(app, g, 2);
        SetScene({g, {ReplyServer::DeadUrl(), server.Url(path)}});
        app.Load("VolumeMenu");
        // The keeper's C++ type differs by grade, so it is held as a plain Component and driven by
        // its operation names. It is the only component on its object, which makes front() the
        // right one.
        engine::Component* keeper = app.Find(GradeName("CheckUpdateM", g))->components().front().get();
        EXPECT_EQ(keeper->TypeName(), GradeName("SaveM", g));
        // The fetcher's JsonText is not reachable through the base type, so the wait uses the log,
        // where a reply that is a JSON object appears.
        ASSERT_TRUE(app.RunUntil([&] {
            return app.Find(GradeName("jsonM", g, "_2"))->components().front()->TypeName() == GradeName("JsonM", g) &&
                   app.log.Contains(kReply2);
        }));
        EXPECT_EQ(PanelState(ComponentOn<vantrel::LoadFile>(app, VolumeName(g, 2))), kUpdate);

        // All three paths are taken while this app is running, and entry g - 1 has to match the
        // file that the test's own path helper names.
        const std::string files[] = {vantrel::SaveSystemM1::Path(), vantrel::SaveSystemM2::Path(),
                                     vantrel::SaveSystemM3::Path()};
        EXPECT_EQ(files[g - 1], VersionFile(app, g).string());
        ASSERT_TRUE(engine::CallOperation(*keeper, GradeName("SetVerSion", g, "_2"), {}).ok());
        ASSERT_TRUE(app.engine->RunFor(1.1).ok());
        const Bytes bytes = FileBytes(VersionFile(app, g));
        auto stored = engine::nrbf::ReadStringRecord(
            bytes, GradeName("VersionDataM", g),
            {GradeName("versionAppM", g, "_1"), GradeName("versionAppM", g, "_2")});
        ASSERT_TRUE(stored.ok()) << stored.error().message;
        EXPECT_EQ(*stored, (Tokens{"", kReply2}));
        // Saving one grade must leave no file for the other two, which a file name shared by
        // mistake would do.
        for (int other = 1; other <= 3; ++other) {
            if (other != g) {
                EXPECT_FALSE(fs::exists(VersionFile(app, other)));
            }
        }
    }
}

// ---- The sample --------------------------------------------------------------------------------

TEST(VersionCheckSample, VolumeMenuChecksEveryVolumeAndTheAppVersion)
{
    testing_support::ResetAppStatics();
    TempProject project;
    // The sample is copied into the temporary project, overwriting what is there, so that the app
    // runs on the copy and not on the source tree.
    fs::copy(fs::path(VANTREL_SOURCE_DIR) / "sample", project.root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ReplyServer server;
    // Each reply names its own grade and volume, such as {"msg_text":"m3_2"}. A fetcher wired to
    // another one's address would show up in the log or in the request counts.
    for (int g = 1; g <= 3; ++g)
        for (int v = 1; v <= 2; ++v)
            server.Reply(GradeName("/version/m", g, "_" + std::to_string(v)),
                         R"({"msg_text":")" + GradeName("m", g, "_" + std::to_string(v)) + R"("})");
    server.Reply("/version/app", R"({"VUQO_Tamberly": 2})");
    // The sample takes its server address from the VERSION_URL setting, which points it at the
    // local server here.
    AppHarness app(project, {.platform = "android", .settings = {{"VERSION_URL", server.Url("/version")}}});
    app.Load("VolumeMenu");
    ASSERT_TRUE(app.RunUntil([&] { return app.log.Contains("m3_2") && app.log.Contains("m2_1") &&
                                          app.log.Contains("m1_1") && app.log.Contains("VUQO_Tamberly"); }));
    // The log lines above cover only some of the fetchers. This waits until each of the six
    // addresses has been asked, and a count that passes one never satisfies it.
    ASSERT_TRUE(app.RunUntil([&] {
        for (int g = 1; g <= 3; ++g)
            for (int v = 1; v <= 2; ++v)
                if (server.Count(GradeName("/version/m", g, "_" + std::to_string(v))) != 1)
                    return false;
        return true;
    }));
    // No content is downloaded yet: every panel stays in standby whatever its reply.
    for (int g = 1; g <= 3; ++g)
        for (int v = 1; v <= 2; ++v)
            EXPECT_EQ(PanelState(ComponentOn<vantrel::LoadFile>(app, VolumeName(g, v))), kStandby) << g << v;
    EXPECT_TRUE(app.Find("Canvas/PanelUpdate") != nullptr); // shown: build 1 is older than 2

    // Pressing the scene's own button also checks that it is wired to grade 2's operation for
    // volume 2, which a direct call would not.
    ASSERT_TRUE(app.Find("Canvas/CheckUpdateM2/SetVerSion2")->GetComponent<engine::Button>()->Press());
    ASSERT_TRUE(app.engine->RunFor(1.1).ok());
    auto stored = engine::nrbf::ReadStringRecord(FileBytes(VersionFile(app, 2)), "VersionDataM2",
                                                 {"versionAppM2_1", "versionAppM2_2"});
    ASSERT_TRUE(stored.ok()) << stored.error().message;
    // Volume 1 of the grade was not confirmed, so its token stays empty even though its reply came
    // in.
    EXPECT_EQ(*stored, (Tokens{"", R"({"msg_text":"m2_2"})"}));

    ASSERT_TRUE(app.Find("Canvas/PanelUpdate/UpdateButton")->GetComponent<engine::Button>()->Press());
    // Comparing the whole list also shows that nothing else was opened before or after the button
    // press.
    EXPECT_EQ(app.engine->app().openedUrls, std::vector<std::string>{vantrel::VersionAppVUQO::kGooglePlayPage});
}

} // namespace
