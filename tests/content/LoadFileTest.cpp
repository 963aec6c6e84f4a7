/*
 * Runs the volume panel in a complete app against an HTTP server on the loopback address and
 * checks what is stored, logged, requested and shown. A test puts the served files on
 * ContentServer and, where an earlier run matters, local files into the data folder; these have to
 * be there before the app is launched. The app then advances only as the test steps frames, while
 * the server answers on its own threads. Gates hold a transfer at half its length, so that the
 * percentages and the files on disk can be examined in the middle of a download.
 */
#include "content/LoadFile.hpp"

#include "app/SceneManager.hpp"
#include "platform/app/app.hpp"
#include "platform/formats/files.hpp"
#include "platform/net/net.hpp"
#include "platform/ui/ui.hpp"

#include "tests/support/AppFixture.hpp"
#include "tests/support/AppStatics.hpp"
#include "tests/support/LocalServer.hpp"

#include <gtest/gtest.h>

#include "../support/Gate.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

using namespace vantrel;
using namespace testing_support;
using namespace std::chrono_literals;
using engine::Json;

namespace {

using testing_support::Gate;

enum class Serve {
    WithLength, // Content-Length set, the whole body at once
    NoLength,   // chunked, no Content-Length
    HoldAtHalf, // Content-Length set; half of the body, then the rest once the file's gate opens
    CutAtHalf,  // Content-Length set; half of the body, then (once the gate opens) the connection drops
    Missing,    // 404
};

// The content server of a test: files under "/content/" by their decoded path. It counts the
// requests per file and keeps the raw request targets.
class ContentServer {
public:
    // The pattern is matched against the decoded path, which becomes the key into the files, while
    // the target is the request as it was sent. Keeping both lets a test put files under plain
    // names and still check the percent-encoding.
    ContentServer()
    {
        // One request per connection, so that stopping the server never waits out an idle one.
        server_.http.set_keep_alive_max_count(1);
        server_.http.Get("/content/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(req.matches[1], req.target, res);
        });
        server_.Start();
    }
    // The gates are opened first because an answer may still be waiting at one, and stopping the
    // server would then wait for it. The server is stopped here and not left to its own
    // destructor, which runs after the maps and gates used by the answers are gone.
    ~ContentServer()
    {
        for (auto& gate : gates_)
            gate.Open();
        server_.Stop();
    }

    // Serves `body` at `path` (below the base); returns the file's gate for the holding modes.
    Gate& Put(const std::string& path, std::string body, Serve mode = Serve::WithLength)
    {
        std::lock_guard lock(mutex_);
        // A deque does not move its elements when it grows at the end, so the reference returned
        // here and the pointer kept in the file stay valid through later calls.
        Gate& gate = gates_.emplace_back();
        files_[path] = File{std::move(body), mode, &gate};
        return gate;
    }
    int Hits(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        // A path that was not requested gets an entry of 0 here, so asking about it is fine.
        return hits_[path];
    }
    std::vector<std::string> Targets()
    {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    std::string Base() const { return server_.Url("/content"); }

private:
    struct File {
        std::string body;
        Serve mode;
        // Not owned: it points into gates_, which keeps every gate until the server object goes.
        Gate* gate;
    };

    // Notes the request, copies the file's entry under the lock and replies after releasing it. An
    // answer held at a gate therefore does not block Put, Hits or Targets in the test's thread.
    void Answer(const std::string& path, const std::string& target, httplib::Response& res)
    {
        File file;
        {
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so that requests answered with 404 show up in Hits and
            // Targets as well.
            ++hits_[path];
            targets_.push_back(target);
            auto it = files_.find(path);
            if (it == files_.end() || it->second.mode == Serve::Missing) {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            file = it->second;
        }
        // The content providers below run after this function has returned, so they share
        // ownership of the bytes instead of referring to the local copy.
        const auto body = std::make_shared<std::string>(file.body);
        switch (file.mode) {
        case Serve::WithLength:
            res.set_content(*body, "application/octet-stream");
            break;
        case Serve::NoLength:
            res.set_chunked_content_provider("application/octet-stream",
                                             [body](size_t offset, httplib::DataSink& sink) {
                                                 // The first call sends the whole body at offset 0;
                                                 // the next one finds the offset at the end and
                                                 // closes the stream, which is the client's only sign
                                                 // of the length.
                                                 if (offset < body->size())
                                                     return sink.write(body->data() + offset, body->size() - offset);
                                                 sink.done();
                                                 return true;
                                             });
            break;
        case Serve::HoldAtHalf:
        case Serve::CutAtHalf: {
            const bool cut = file.mode == Serve::CutAtHalf;
            Gate* gate = file.gate;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body, gate, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                         // With a body of 65536 bytes the first call sends 32768.
                                         // The next call starts at that offset and waits at the
                                         // gate, so the client stays at exactly 50 percent until
                                         // the test opens it.
                                         const size_t half = body->size() / 2;
                                         if (offset < half)
                                             return sink.write(body->data() + offset, half - offset);
                                         gate->Wait();
                                         // Giving up here closes the connection short of the
                                         // announced length, which the client can tell from a
                                         // complete file.
                                         if (cut)
                                             return false;
                                         return sink.write(body->data() + offset, body->size() - offset);
                                     });
            break;
        }
        // Already answered with 404 above; listed so that the switch covers the whole enumeration.
        case Serve::Missing:
            break;
        }
    }

    LocalServer server_;
    std::mutex mutex_;
    std::map<std::string, File> files_;
    std::map<std::string, int> hits_;
    std::vector<std::string> targets_;
    std::deque<Gate> gates_;
};

// A port on 127.0.0.1 that accepts connections (the kernel does, from its backlog) and never answers.
class SilentPort {
public:
    SilentPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, so the kernel picks a free one, and getsockname reads it back
        // after the bind. Since nothing calls accept or writes, a client can connect but gets no
        // reply, which exercises the time-out for reading.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 16);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port = 0;

private:
    int fd_ = -1;
};

// Local and served bodies use different letters, so that a file's bytes show which of the two it
// is even when the lengths are equal.
std::string Body(char fill, size_t size) { return std::string(size, fill); }

// One content of a volume: its name and its videos.
Json Content(const std::string& name, std::vector<std::string> videos = {})
{
    return {{"contentName", name}, {"vdo", videos}};
}

// The volume menu of a test: one panel "Volume" with its buttons, texts and bar, and a scene manager.
std::string VolumeScene(const std::string& url, const Json& contents, const std::string& subject = "Math",
                        const std::string& folder = "M1_1")
{
    // The widget fields hold scene paths, so the names of the children built below have to match
    // them.
    Json loadFile = {{"type", "LoadFile"},
                     {"urlPath", url},
                     {"subjectPath", subject},
                     {"folderPath", folder},
                     {"sceneAR", "AR_M1_1"},
                     {"listFileDownload", contents},
                     {"btnDownload", "Volume/Download"},
                     {"btnUpdate", "Volume/Update"},
                     {"btnPlayAR", "Volume/Play"},
                     {"btnDelete", "Volume/Delete"},
                     {"progressDownloadText", "Volume/DownloadText"},
                     {"progressUpdateText", "Volume/UpdateText"},
                     {"loadbar", "Volume/Bar"}};
    auto widget = [](const std::string& name, const std::string& type) {
        return Json{{"name", name}, {"components", Json::array({Json{{"type", type}}})}};
    };
    Json volume = {{"name", "Volume"},
                   {"components", Json::array({loadFile})},
                   {"children", Json::array({widget("Download", "Button"), widget("Update", "Button"),
                                             widget("Play", "Button"), widget("Delete", "Button"),
                                             widget("DownloadText", "Text"), widget("UpdateText", "Text"),
                                             widget("Bar", "Image")})}};
    Json manager = {{"name", "SceneManager"}, {"components", Json::array({Json{{"type", "SceneManager"}}})}};
    return Json{{"objects", Json::array({manager, volume})}}.dump();
}

// The panel's visible state, read the way the pupil sees it.
struct PanelView {
    // Whether each button's own object is active, in the order of the fields filled by View.
    bool download, update, play, remove;
    std::string downloadText, updateText;
    float bar;
    bool isReady;
};

class LoadFileTest : public ::testing::Test {
protected:
    // Provides the scenes that the panel's actions can open, besides the menu itself. The statics
    // are reset first because the content root and the scene name outlive an app within the test
    // process.
    void SetUp() override
    {
        ResetAppStatics();
        project.Scene("Loading", R"([{"name": "Loading", "components": [{"type": "LoadingSceneManager"}]}])")
            .Scene("AR_M1_1", "[]")
            .Scene("M1_1", "[]");
    }
    void TearDown() override
    {
        // The app has to go before its data folder is deleted. The error code keeps a failed
        // removal from throwing out of the tear-down.
        app.reset();
        std::error_code ec;
        fs::remove_all(pendingData, ec);
    }

    void Launch(const Json& contents, HarnessOptions options = {}, const std::string& subject = "Math",
                const std::string& folder = "M1_1")
    {
        // Written at launch because the scene contains the server's address, whose port is known
        // only at run time. Files from an earlier run must be in place by now, since the app looks
        // at its data folder when it starts.
        project.Scene("VolumeMenu", VolumeScene(server.Base(), contents, subject, folder));
        app = std::make_unique<AppHarness>(project, options);
        app->Load("VolumeMenu");
    }

    // Looked up on each call, because reopening the menu scene replaces the panel and a kept
    // reference would then point to a destroyed object.
    LoadFile& Panel() { return *app->Find("Volume")->GetComponent<LoadFile>(); }

    PanelView View()
    {
        LoadFile& p = Panel();
        auto shown = [](const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); };
        return {shown(p.btnDownload),
                shown(p.btnUpdate),
                shown(p.btnPlayAR),
                shown(p.btnDelete),
                p.progressDownloadText->text,
                p.progressUpdateText->text,
                p.loadbar->fillAmount,
                p.isReady};
    }

    // The volume's store in the persistent data folder.
    fs::path Store(const std::string& relative = "") const { return app->Persistent() / "Math" / "M1_1" / relative; }
    void PutLocal(const std::string& relative, const std::string& bytes)
    {
        // Written before the launch, as an earlier run would have left it.
        WriteText(pendingData / "persistent" / "Math" / "M1_1" / relative, bytes);
    }
    HarnessOptions Options(std::map<std::string, std::string> settings = {})
    {
        // The data root is the folder PutLocal writes to, so the app finds those files as its own.
        return {.platform = "other", .settings = std::move(settings), .dataRoot = pendingData};
    }

    // Steps frames until `done` holds, then two more so that the run's end step has run.
    void Settle(const std::function<bool()>& done)
    {
        // A failed assertion here leaves only this helper, and the test goes on to its own checks,
        // so one stuck run can report several failures.
        ASSERT_TRUE(app->RunUntil(done, 20));
        app->Frames(2);
    }
    // The run has fetched the last missing bundle and finished its last content.
    bool RunEnded() { return Panel().isReady && Panel().CheckReady(); }
    bool Logged(const std::string& text) const { return app->log.Contains(text); }
    // Counts whole entries by a predicate. It serves short texts such as "Error", which also occur
    // inside longer lines and would be miscounted by a search for the text.
    size_t Lines(const std::function<bool(const std::string&)>& match) const
    {
        const auto texts = app->log.Texts();
        return size_t(std::count_if(texts.begin(), texts.end(), match));
    }

    TempProject project;
    ContentServer server;
    fs::path pendingData = FreshFolder("vantrel-data");
    // Declared last and so destroyed first: the server and the project outlive the app that uses
    // them.
    std::unique_ptr<AppHarness> app;
};

std::vector<std::string> PartialFiles(const fs::path& folder)
{
    std::vector<std::string> found;
    // With the error code, a folder that does not exist gives an empty result instead of an
    // exception. Temporaries are recognised by the engine's own parser, so the names are not
    // repeated here.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (engine::ParseTemporaryName(entry.path().filename().string()))
            found.push_back(entry.path().string());
    return found;
}

} // namespace

TEST_F(LoadFileTest, FreshVolumeStandsByEveryFrameThenFetchesEveryBundleAndVideo)
{
    server.Put("Math/M1_1/A/A_Android.bundle3d", Body('a', 3000));
    server.Put("Math/M1_1/A/VDO/one.mp4", Body('1', 2000));
    server.Put("Math/M1_1/A/VDO/two.mp4", Body('2', 1000));
    server.Put("Math/M1_1/B/B_Android.bundle3d", Body('b', 500));
    Launch(Json::array({Content("A", {"one.mp4", "two.mp4"}), Content("B")}), Options());

    app->Frames(1);
    // The count after the first frame is the base, so that the start-up does not matter: five more
    // frames must add exactly five lines.
    const size_t standby = app->log.Count("Standby");
    app->Frames(5);
    EXPECT_EQ(app->log.Count("Standby"), standby + 5);
    PanelView v = View();
    EXPECT_TRUE(v.download);
    // Any one of these being set fails the check, so the download button is the only one shown.
    EXPECT_FALSE(v.play || v.update || v.remove || v.isReady);
    EXPECT_EQ(v.downloadText, "ดาวน์โหลด");

    Panel().OnClick();
    EXPECT_TRUE(Logged("โหลดคอนเทนน์"));
    Settle([&] { return RunEnded(); });

    EXPECT_EQ(ReadText(Store("A/A_Android.bundle3d")), Body('a', 3000));
    EXPECT_EQ(ReadText(Store("A/VDO/one.mp4")), Body('1', 2000));
    EXPECT_EQ(ReadText(Store("A/VDO/two.mp4")), Body('2', 1000));
    EXPECT_EQ(ReadText(Store("B/B_Android.bundle3d")), Body('b', 500));
    EXPECT_TRUE(Logged("Not Have File : " + Store("A/A_Android.bundle3d").string()));
    EXPECT_TRUE(Logged("Download Content : " + server.Base() + "/Math/M1_1/A/VDO/one.mp4"));
    // The index in the log counts from 0, so this is the second video.
    EXPECT_TRUE(Logged("Vdo[1] : " + Store("A/VDO/two.mp4").string()));
    v = View();
    EXPECT_TRUE(v.play && v.remove);
    EXPECT_FALSE(v.download || v.update);
    EXPECT_EQ(v.downloadText, "เข้าเรียน");
    EXPECT_EQ(v.bar, 1.0f);
    // B lists no videos, and no folder is made for them.
    EXPECT_FALSE(fs::exists(Store("B/VDO")));
    EXPECT_TRUE(PartialFiles(Store()).empty());
}

TEST_F(LoadFileTest, CurrentBundlesAreNotFetchedNorAreTheirMissingVideos)
{
    server.Put("Math/M1_1/A/A_Android.bundle3d", Body('n', 40));
    server.Put("Math/M1_1/A/VDO/one.mp4", Body('1', 10));
    server.Put("Math/M1_1/B/B_Android.bundle3d", Body('m', 7));
    // Same length as the served bundle but other bytes. Only the length is compared, so finding
    // the old letter afterwards proves that the bundle was not replaced.
    PutLocal("A/A_Android.bundle3d", Body('o', 40));
    PutLocal("B/B_Android.bundle3d", Body('p', 7));
    Launch(Json::array({Content("A", {"one.mp4"}), Content("B")}), Options());
    app->Frames(2);
    Panel().LoadUpdate();

    Panel().OnClick();
    // The run fetches nothing, so its end is recognised by the line that each current bundle logs.
    Settle([&] { return app->log.Count("File Updated.") == 2; });

    EXPECT_TRUE(Logged("Local  file ==> 40"));
    EXPECT_TRUE(Logged("Server file ==> 40"));
    EXPECT_EQ(ReadText(Store("A/A_Android.bundle3d")), Body('o', 40));
    EXPECT_EQ(ReadText(Store("B/B_Android.bundle3d")), Body('p', 7));
    // The video is absent on disk and present on the server, yet it is left alone because its
    // bundle is current.
    EXPECT_FALSE(fs::exists(Store("A/VDO/one.mp4")));
    EXPECT_EQ(server.Hits("Math/M1_1/A/VDO/one.mp4"), 0);
    EXPECT_FALSE(Logged("Download Content : "));
    EXPECT_TRUE(View().isReady);
}

TEST_F(LoadFileTest, BundleOfAnotherSizeIsFetchedAgainWithItsOwnPercentAndItsVideosCompared)
{
    Gate& bundleGate = server.Put("Math/M1_1/A/A_Android.bundle3d", Body('n', 64 * 1024), Serve::HoldAtHalf);
    server.Put("Math/M1_1/A/VDO/same.mp4", Body('s', 9));
    server.Put("Math/M1_1/A/VDO/other.mp4", Body('t', 30));
    server.Put("Math/M1_1/A/VDO/new.mp4", Body('w', 20));
    PutLocal("A/A_Android.bundle3d", "old bundle");
    PutLocal("A/VDO/same.mp4", Body('S', 9));
    PutLocal("A/VDO/other.mp4", Body('T', 3));
    Launch(Json::array({Content("A", {"same.mp4", "other.mp4", "new.mp4"})}), Options());
    app->Frames(2);
    Panel().LoadUpdate();

    Panel().OnClick();
    // While an installed bundle is replaced, the percentage is that of the bundle alone: 32 of 64
    // KiB is 50%. As a share of all four files of this content it would be 12.5%.
    ASSERT_TRUE(app->RunUntil([&] { return View().downloadText == "[1/1] --> 50%"; }));
    EXPECT_EQ(View().updateText, "[1/1] --> 50%");
    EXPECT_EQ(View().bar, 0.0f);
    EXPECT_TRUE(Logged("File Updating."));
    bundleGate.Open();
    Settle([&] { return RunEnded(); });

    EXPECT_EQ(ReadText(Store("A/A_Android.bundle3d")), Body('n', 64 * 1024));
    // The lengths decide for each video: 9 against 9 keeps the local one, 3 against 30 fetches it
    // again, and the one not on disk is fetched.
    EXPECT_EQ(ReadText(Store("A/VDO/same.mp4")), Body('S', 9));
    EXPECT_EQ(ReadText(Store("A/VDO/other.mp4")), Body('t', 30));
    EXPECT_EQ(ReadText(Store("A/VDO/new.mp4")), Body('w', 20));
    // Only same.mp4 has the served length, so one such line is expected.
    EXPECT_EQ(app->log.Count("File Updated."), 1u);
}

// Only a file of exactly the served length is current: a local file longer than the served one,
// by one byte or by many, is as stale as a shorter one.
TEST_F(LoadFileTest, LocalFilesLongerOrShorterThanTheServedOnesAreFetchedAgainAndOnlyEqualOnesKept)
{
    struct Case {
        const char* content;
        // Each bundle is served with 40 bytes, so 41, 39 and 4000 are stale and only the last case
        // is current.
        size_t localLength;
    } cases[] = {{"Longer", 41}, {"Shorter", 39}, {"MuchLonger", 4000}, {"Equal", 40}};
    Json contents = Json::array();
    for (const auto& c : cases) {
        const std::string bundle = std::string(c.content) + "/" + c.content + "_Android.bundle3d";
        server.Put("Math/M1_1/" + bundle, Body('n', 40));
        PutLocal(bundle, Body('o', c.localLength));
        contents.push_back(Content(c.content, {"clip.mp4"}));
        // The videos are compared after a bundle is fetched: one byte longer than served here too.
        server.Put("Math/M1_1/" + std::string(c.content) + "/VDO/clip.mp4", Body('v', 10));
        PutLocal(std::string(c.content) + "/VDO/clip.mp4", Body('V', 11));
    }
    Launch(contents, Options());
    app->Frames(2);
    Panel().LoadUpdate();

    Panel().OnClick();
    // Every content ends with one "Finish", fetched or kept.
    Settle([&] { return app->log.Count("Finish") == std::size(cases); });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string folder = std::string(c.content) + "/";
        // Decides both expectations below, since the videos of a content follow the fate of its
        // bundle.
        const bool current = c.localLength == 40;
        EXPECT_EQ(ReadText(Store(folder + c.content + "_Android.bundle3d")),
                  current ? Body('o', 40) : Body('n', 40));
        // A current bundle's videos are not looked at.
        EXPECT_EQ(ReadText(Store(folder + "VDO/clip.mp4")), current ? Body('V', 11) : Body('v', 10));
    }
    EXPECT_TRUE(Logged("Local  file ==> 41"));
    EXPECT_TRUE(Logged("Local  file ==> 4000"));
    EXPECT_EQ(app->log.Count("File Updated."), 1u);
    // Three stale bundles and one current one account for the four contents.
    EXPECT_EQ(app->log.Count("File Updating."), 3u);
}

TEST_F(LoadFileTest, SecondOfTwoContentsHalfwayShowsItsShareOfTheVolume)
{
    // A is already stored with the served bytes, so the run reaches B as content 2 of 2, and the
    // bar starts from one half.
    server.Put("Math/M1_1/A/A_Android.bundle3d", Body('a', 10));
    Gate& bundleGate = server.Put("Math/M1_1/B/B_Android.bundle3d", Body('b', 60 * 1024), Serve::HoldAtHalf);
    Gate& videoGate = server.Put("Math/M1_1/B/VDO/v1.mp4", Body('1', 40 * 1024), Serve::HoldAtHalf);
    server.Put("Math/M1_1/B/VDO/v2.mp4", Body('2', 10));
    PutLocal("A/A_Android.bundle3d", Body('a', 10));
    Launch(Json::array({Content("A"), Content("B", {"v1.mp4", "v2.mp4"})}), Options());
    app->Frames(2);

    Panel().OnClick();
    // Half of the second bundle: c = 0.5 * 100 / 3 = 16.67; bar = 1/2 + 16.67 / 200.
    const float expectedBar = 0.5f + (0.5f * 100.0f / 3.0f) / 200.0f;
    // The bar is polled with a tolerance because it is the result of float arithmetic; the texts
    // below show the same 16.67 rounded to 17.
    ASSERT_TRUE(app->RunUntil([&] { return std::abs(View().bar - expectedBar) < 1e-5f; }));
    EXPECT_EQ(View().downloadText, "[2/2] --> 17%");
    EXPECT_EQ(View().updateText, "[2/2] --> 17%");
    EXPECT_NEAR(View().bar, 0.583f, 1e-3f);

    // Half of the first video counts (1 + 0.5) of three files in the texts. The bar does not follow
    // videos: it keeps what the standby check of the frame in which the bundle arrived left (0).
    bundleGate.Open();
    ASSERT_TRUE(app->RunUntil([&] { return View().downloadText == "[2/2] --> 50%"; }));
    EXPECT_EQ(View().bar, 0.0f);
    // The gate is still closed, so nothing can arrive in these frames; they show that the values
    // hold and were not met by chance in a single frame.
    app->Frames(5);
    EXPECT_EQ(View().downloadText, "[2/2] --> 50%");
    EXPECT_EQ(View().bar, 0.0f);
    videoGate.Open();
    Settle([&] { return RunEnded(); });
    EXPECT_EQ(ReadText(Store("B/VDO/v2.mp4")), Body('2', 10));
}

TEST_F(LoadFileTest, ErrorOnTheFirstBundleEndsTheRunAndTheVolumeStandsByAgain)
{
    server.Put("Math/M1_1/A/A_Android.bundle3d", "", Serve::Missing);
    server.Put("Math/M1_1/B/B_Android.bundle3d", Body('b', 5));
    Launch(Json::array({Content("A", {"v.mp4"}), Content("B")}), Options());
    app->Frames(2);

    Panel().OnClick();
    Settle([&] { return Logged("Error : "); });

    // The status line of the reply becomes the error text.
    EXPECT_TRUE(Logged("Error : HTTP/1.1 404 Not Found"));
    // The first error ends the whole run: neither the video of the failed content nor the next
    // content is requested.
    EXPECT_EQ(server.Hits("Math/M1_1/A/VDO/v.mp4"), 0);
    EXPECT_EQ(server.Hits("Math/M1_1/B/B_Android.bundle3d"), 0);
    // Matched as a whole entry, because the line with the status also begins with this word.
    EXPECT_EQ(Lines([](const std::string& t) { return t == "Error"; }), 1u);
    const PanelView v = View();
    EXPECT_TRUE(v.download);
    EXPECT_FALSE(v.play || v.remove || v.update);
    EXPECT_EQ(v.downloadText, "ดาวน์โหลด");
    EXPECT_FALSE(fs::exists(Store("A/A_Android.bundle3d")));
    EXPECT_TRUE(PartialFiles(Store()).empty());
}

TEST_F(LoadFileTest, WithoutContentLengthPresentFilesAreFetchedOnEveryRun)
{
    server.Put("Math/M1_1/A/A_Android.bundle3d", "served", Serve::NoLength);
    PutLocal("A/A_Android.bundle3d", "served");
    Launch(Json::array({Content("A")}), Options());
    app->Frames(2);

    // The log keeps growing over both runs, so each pass waits for its own number of lines.
    // LoadUpdate puts the panel back into its update state before each click.
    for (int run = 1; run <= 2; ++run) {
        Panel().LoadUpdate();
        Panel().OnClick();
        Settle([&] {
            return app->log.Count("File Updating.") == size_t(run) && app->log.Count("Finish") == size_t(run);
        });
    }
    // An unknown length is logged as -1. It cannot equal the 6 bytes on disk, so even an identical
    // file is fetched again.
    EXPECT_EQ(app->log.Count("Server file ==> -1"), 2u);
    EXPECT_EQ(ReadText(Store("A/A_Android.bundle3d")), "served");
}

TEST_F(LoadFileTest, KilledOrFailedDownloadLeavesTheEarlierFileWhole)
{
    Gate& gate = server.Put("Math/M1_1/A/A_Android.bundle3d", Body('n', 64 * 1024), Serve::CutAtHalf);
    PutLocal("A/A_Android.bundle3d", "old bundle");
    // What a process killed during an earlier download left behind.
    PutLocal("A/A_Android.bundle3d.part-1-ab12cd-0", "half");
    Launch(Json::array({Content("A")}), Options());
    app->Frames(2);
    // The leftover planted above is gone before any download starts, so the temporary counted
    // later belongs to this run.
    EXPECT_TRUE(PartialFiles(Store()).empty());

    Panel().OnClick();
    ASSERT_TRUE(app->RunUntil([&] { return View().downloadText == "[1/1] --> 50%"; }));
    // Half-way the bytes go to a file beside the bundle; a kill now would leave the old bundle.
    EXPECT_EQ(ReadText(Store("A/A_Android.bundle3d")), "old bundle");
    EXPECT_EQ(PartialFiles(Store()).size(), 1u);

    // Opening the gate makes the server drop the connection at half, so the download fails rather
    // than finishes.
    gate.Open();
    Settle([&] { return Logged("Error : "); });
    EXPECT_EQ(ReadText(Store("A/A_Android.bundle3d")), "old bundle");
    EXPECT_TRUE(PartialFiles(Store()).empty());
}

TEST_F(LoadFileTest, SizeCheckOnASilentServerGivesUpWithinItsTimeOuts)
{
    SilentPort silent;
    const std::string address = "127.0.0.1:" + std::to_string(silent.port);
    // The scene is written here and not by Launch, which would put in the address of the answering
    // server.
    project.Scene("VolumeMenu",
                  VolumeScene("http://" + address + "/content", Json::array({Content("A"), Content("B")})));
    PutLocal("A/A_Android.bundle3d", "present");
    PutLocal("B/B_Android.bundle3d", "present");
    // Both limits are set to 1, so that the silent port costs the test little time.
    app = std::make_unique<AppHarness>(
        project, Options({{"CONTENT_CHECK_CONNECT_SECONDS", "1"}, {"CONTENT_CHECK_READ_SECONDS", "1"}}));
    app->Load("VolumeMenu");
    app->Frames(2);
    Panel().LoadUpdate();

    Panel().OnClick();
    const auto start = std::chrono::steady_clock::now();
    // The checks run while the frames are stepped, so the clock covers them. The bound of 5
    // seconds leaves room above the two short limits but would catch a wait without end.
    app->Frames(3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

    // One failed check ends the run: B is not checked and the panel keeps the update state.
    const auto errors = std::count_if(app->log.entries.begin(), app->log.entries.end(), [&](const auto& e) {
        // Matched by level and address, which leaves out errors that have nothing to do with the
        // failed check.
        return e.level == engine::LogLevel::Error && e.text.find(address) != std::string::npos;
    });
    EXPECT_EQ(errors, 1);
    // Without an answer there are no sizes to compare, and the line with the local size does not
    // appear.
    EXPECT_FALSE(Logged("Local  file ==> "));
    EXPECT_EQ(Lines([](const std::string& t) { return t == "Error" || t == "Finish"; }), 0u);
    const PanelView v = View();
    EXPECT_TRUE(v.update && v.play && v.remove);
    EXPECT_FALSE(v.download || v.isReady);
    EXPECT_EQ(v.updateText, "อัพเดท");
}

TEST_F(LoadFileTest, ClearContentRemovesTheVolumeAndReopensTheSceneInStandby)
{
    PutLocal("A/A_Android.bundle3d", "bundle");
    PutLocal("A/VDO/v.mp4", "video");
    // A version file lies in the persistent folder beside the volumes and must survive the removal
    // of one of them.
    WriteText(pendingData / "persistent" / "M1.fun", "version file");
    Launch(Json::array({Content("A", {"v.mp4"})}), Options());
    app->Frames(2);
    Panel().LoadFinish();
    // Kept for comparison with the later panel; it must not be used once the frames below have
    // run, as the scene is reopened then.
    LoadFile* before = &Panel();

    before->ClearContent();
    EXPECT_TRUE(Logged("ลบไฟล์"));
    // The files are gone as soon as the call returns; the frames that follow are for the scene.
    EXPECT_FALSE(fs::exists(Store("A")));
    app->Frames(2);

    EXPECT_NE(&Panel(), before);
    EXPECT_TRUE(View().download);
    EXPECT_EQ(View().downloadText, "ดาวน์โหลด");
    EXPECT_TRUE(fs::exists(app->Persistent() / "M1.fun"));
}

namespace {
// The two settings that together form a volume's path below the persistent folder.
struct UnsafeRoot {
    std::string subject, folder;
};
// The framework finds this by its name and uses it in failure messages. PrintToString puts quotes
// around the values and escapes special characters, so that an empty part or one with a null
// character can be read.
void PrintTo(const UnsafeRoot& r, std::ostream* os)
{
    *os << "subject " << ::testing::PrintToString(r.subject) << ", folder " << ::testing::PrintToString(r.folder);
}
} // namespace

class LoadFileUnsafeRootTest : public LoadFileTest, public ::testing::WithParamInterface<UnsafeRoot> {};

TEST_P(LoadFileUnsafeRootTest, ClearContentOnlyLogsAndNothingIsMadeOrDeleted)
{
    const fs::path data = pendingData;
    WriteText(data / "persistent" / "M1.fun", "version file");
    WriteText(data / "persistent" / "Math" / "M1_1" / "A" / "A_Android.bundle3d", "other volume");
    WriteText(data / "outside" / "Vol" / "keep.txt", "not the app's");
    // A link inside the persistent folder that leads out of it: the names "Linked" and "Vol" look
    // ordinary, and only the resolved path shows where the volume would lie.
    fs::create_directory_symlink(data / "outside", data / "persistent" / "Linked");
    Launch(Json::array({Content("A")}), Options(), GetParam().subject, GetParam().folder);
    app->Frames(2);

    Panel().ClearContent();
    Panel().OnClick();
    app->Frames(3);

    EXPECT_TRUE(Logged("ลบไฟล์"));
    EXPECT_TRUE(Logged("Content not deleted"));
    EXPECT_TRUE(Logged("No download"));
    EXPECT_EQ(ReadText(data / "persistent" / "M1.fun"), "version file");
    EXPECT_EQ(ReadText(data / "persistent" / "Math" / "M1_1" / "A" / "A_Android.bundle3d"), "other volume");
    EXPECT_EQ(ReadText(data / "outside" / "Vol" / "keep.txt"), "not the app's");
    // Places where content A would appear if such a root were accepted: "Linked" with "Vol" leads
    // to outside/Vol/A, and "Math" with ".." to persistent/A.
    EXPECT_FALSE(fs::exists(data / "outside" / "Vol" / "A"));
    EXPECT_FALSE(fs::exists(data / "A"));
    EXPECT_FALSE(fs::exists(data / "persistent" / "A"));
    // The run is refused before any request, so not even a size is asked for.
    EXPECT_EQ(server.Targets().size(), 0u);
}

// Each pair would reach something other than a volume folder of its own: ".." with "persistent" is
// the persistent folder itself, and "Math/M1_1" with "A" is a content of another volume. The text
// with the null character is built with its length of 5, since a plain literal would end at that
// character.
INSTANTIATE_TEST_SUITE_P(LoadFileSettings, LoadFileUnsafeRootTest,
                         ::testing::Values(UnsafeRoot{"..", "persistent"}, UnsafeRoot{"", "Math"},
                                           UnsafeRoot{"Math", ""}, UnsafeRoot{".", "Math"},
                                           UnsafeRoot{"Math", ".."}, UnsafeRoot{"Math/M1_1", "A"},
                                           UnsafeRoot{"Math\\x", "M1_1"}, UnsafeRoot{std::string("Ma\0th", 5), "M1_1"},
                                           UnsafeRoot{"Linked", "Vol"}));

TEST_F(LoadFileTest, UnsafeContentAndVideoNamesAreSkipped)
{
    server.Put("Math/M1_1/A/A_Android.bundle3d", "a");
    server.Put("Math/M1_1/A/VDO/ok.mp4", "ok");
    // The good content stands between two bad ones, and the good video after a bad one, so the run
    // must skip a name and carry on instead of stopping.
    Launch(Json::array({Content("../x"), Content("A", {"../../y.mp4", "ok.mp4"}), Content("..")}), Options());
    app->Frames(2);

    Panel().OnClick();
    Settle([&] { return RunEnded(); });

    EXPECT_EQ(ReadText(Store("A/VDO/ok.mp4")), "ok");
    EXPECT_TRUE(Logged("Skipped content with an unsafe name: '../x'"));
    EXPECT_TRUE(Logged("Skipped video with an unsafe name: '../../y.mp4' of A"));
    EXPECT_FALSE(fs::exists(Store("x")));
    // Where "../x", taken from the volume's folder, would have ended up.
    EXPECT_FALSE(fs::exists(app->Persistent() / "Math" / "x"));
    EXPECT_FALSE(fs::exists(app->Persistent() / "Math" / "y.mp4"));
    for (const auto& target : server.Targets())
        EXPECT_EQ(target.find(".."), std::string::npos) << target;
}

namespace {
// A content with the file name and request targets expected for it. These are written out rather
// than computed, so that the test does not repeat the code it checks.
struct Addressing {
    std::string platform;
    std::string content;
    std::vector<std::string> videos;
    std::string bundleFile;
    std::string bundleTarget;              // the request target as sent
    std::vector<std::string> videoTargets; // "" for none
};
void PrintTo(const Addressing& a, std::ostream* os)
{
    *os << a.platform << " " << ::testing::PrintToString(a.content);
}
} // namespace

class LoadFileAddressingTest : public LoadFileTest, public ::testing::WithParamInterface<Addressing> {};

TEST_P(LoadFileAddressingTest, StartNamesTheFilesAndTheDownloadFetchesThem)
{
    const Addressing& a = GetParam();
    // Put under the decoded names; a wrongly encoded request would decode to another path and get
    // a 404.
    server.Put("Math/M1_1/" + a.content + "/" + a.bundleFile, "bundle of " + a.content);
    for (const auto& video : a.videos)
        server.Put("Math/M1_1/" + a.content + "/VDO/" + video, "video " + video);
    Launch(Json::array({Content(a.content, a.videos)}), {.platform = a.platform, .dataRoot = pendingData});
    app->Frames(1);

    const FileDownload& content = Panel().listFileDownload.at(0);
    EXPECT_EQ(content.contentFilename, a.bundleFile);
    // The bundle counts as one file beside the videos.
    EXPECT_EQ(content.numberOfFiles, int(a.videos.size()) + 1);
    EXPECT_EQ(content.localFileFolder, Store(a.content).string());
    EXPECT_EQ(content.urlContent, server.Base() + "/Math/M1_1" + a.bundleTarget);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(content.urlVDO.size(), a.videoTargets.size());
    for (size_t k = 0; k < a.videoTargets.size(); ++k)
        EXPECT_EQ(content.urlVDO[k], server.Base() + "/Math/M1_1" + a.videoTargets[k]);
    EXPECT_EQ(content.localVdoFolder, a.videos.empty() ? std::string() : Store(a.content + "/VDO").string());
    // The video folder is made at the start, before anything is downloaded, and only for a content
    // with videos.
    EXPECT_EQ(fs::exists(Store(a.content + "/VDO")), !a.videos.empty());
    EXPECT_TRUE(Logged("BaseURL : " + server.Base() + "/Math/M1_1"));

    Panel().OnClick();
    Settle([&] { return RunEnded(); });
    EXPECT_EQ(ReadText(Store(a.content + "/" + a.bundleFile)), "bundle of " + a.content);
    for (const auto& video : a.videos)
        EXPECT_EQ(ReadText(Store(a.content + "/VDO/" + video)), "video " + video);
    EXPECT_EQ(fs::exists(Store(a.content + "/VDO")), !a.videos.empty());
    const auto targets = server.Targets();
    // The field and the request are checked separately: the address could be right in the panel
    // and still be changed on its way to the server.
    EXPECT_NE(std::find(targets.begin(), targets.end(), "/content/Math/M1_1" + a.bundleTarget), targets.end());
}

// The platform "other" takes the same bundle as android, while iphone has its own ending. In the
// last case a space becomes %20 and each Thai letter the three bytes of its UTF-8 form, while plus
// sign and brackets stay as they are.
INSTANTIATE_TEST_SUITE_P(
    LoadFilePlatforms, LoadFileAddressingTest,
    ::testing::Values(
        Addressing{"android", "A", {}, "A_Android.bundle3d", "/A/A_Android.bundle3d", {}},
        Addressing{"other", "A", {"v.mp4"}, "A_Android.bundle3d", "/A/A_Android.bundle3d", {"/A/VDO/v.mp4"}},
        Addressing{"iphone", "A", {"v.mp4"}, "A_iOS.bundle3d", "/A/A_iOS.bundle3d", {"/A/VDO/v.mp4"}},
        Addressing{"android",
                   "บท 1",
                   {"ตอน ก.mp4", "a+b(1).mp4"},
                   "บท 1_Android.bundle3d",
                   "/%E0%B8%9A%E0%B8%97%201/%E0%B8%9A%E0%B8%97%201_Android.bundle3d",
                   {"/%E0%B8%9A%E0%B8%97%201/VDO/%E0%B8%95%E0%B8%AD%E0%B8%99%20%E0%B8%81.mp4",
                    "/%E0%B8%9A%E0%B8%97%201/VDO/a+b(1).mp4"}}));

TEST_F(LoadFileTest, EnteringAReadyVolumeSetsTheContentRootForTheArScene)
{
    PutLocal("A/A_Android.bundle3d", "bundle");
    Launch(Json::array({Content("A")}), Options());
    app->Frames(2);
    EXPECT_TRUE(View().play);
    Panel().LoadFinish();

    Panel().OnClick();
    EXPECT_TRUE(Logged("พร้อม"));
    EXPECT_EQ(SceneManager::AR_LocalPath, (app->Persistent() / "Math" / "M1_1").string());
    app->Frames(1);
    EXPECT_EQ(app->engine->activeSceneName(), "AR_M1_1");

    // Cleared so that the value checked after OnPlayAR can only come from that call.
    SceneManager::AR_LocalPath.reset();
    app->Load("VolumeMenu");
    app->Frames(1);
    Panel().OnPlayAR();
    EXPECT_EQ(SceneManager::AR_LocalPath, Panel().localPath);
    EXPECT_EQ(SceneManager::sceneName, "M1_1");
    // OnPlayAR leads to the scene named after the folder, not to the AR scene that OnClick opened,
    // and it is given more frames to get there.
    app->Frames(3);
    EXPECT_EQ(app->engine->activeSceneName(), "M1_1");
}

TEST_F(LoadFileTest, WithoutInternetOnClickOnlyLogs)
{
    Launch(Json::array({Content("A")}), Options({{"reachability", "none"}}));
    app->Frames(2);

    Panel().OnClick();
    app->Frames(3);
    EXPECT_TRUE(Logged("Error. Check internet connection!"));
    EXPECT_TRUE(Logged("ไม่มีเนต"));
    EXPECT_FALSE(Logged("โหลดคอนเทนน์"));
    // The connection is checked before the download starts, so the server, though it is running,
    // gets no request.
    EXPECT_TRUE(server.Targets().empty());
}

TEST(LoadFileSample, VolumeMenuPanelsDownloadTheSampleContent)
{
    ResetAppStatics();
    TempProject project;
    // Works on a copy, so that the test writes nothing into the source tree.
    fs::copy(fs::path(VANTREL_SOURCE_DIR) / "sample", project.root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    LocalServer server;
    server.http.set_keep_alive_max_count(1);
    ASSERT_TRUE(server.http.set_mount_point("/content", (project.root / "content").string()));
    server.Start();
    AppHarness app(project, {.settings = {{"CONTENT_URL", server.Url("/content")}}});
    app.Load("VolumeMenu");
    app.Frames(1);

    // The version keepers find the panels by these names.
    for (const char* name : {"ม1เล่ม1", "ม1เล่ม2", "ม2เล่ม1", "ม2เล่ม2", "ม3เล่ม1", "ม3เล่ม2"}) {
        engine::GameObject* panel = app.Find(name);
        ASSERT_NE(panel, nullptr) << name;
        const LoadFile& volume = *panel->GetComponent<LoadFile>();
        const fs::path served = project.root / "content" / volume.subjectPath / volume.folderPath;
        // A volume can lead to two scenes, the AR scene and the one named after its folder, so the
        // sample must contain both.
        EXPECT_TRUE(fs::exists(project.root / "scenes" / (volume.sceneAR + ".json"))) << name;
        EXPECT_TRUE(fs::exists(project.root / "scenes" / (volume.folderPath + ".json"))) << name;
        for (const FileDownload& content : volume.listFileDownload) {
            // The file name is not part of the scene's data; the panel has filled it in by now,
            // which is why a frame was run first.
            EXPECT_TRUE(fs::exists(served / content.contentName / content.contentFilename)) << content.contentName;
            for (const auto& video : content.vdo)
                EXPECT_TRUE(fs::exists(served / content.contentName / "VDO" / video)) << video;
        }
    }

    LoadFile& volume = *app.Find("ม1เล่ม2")->GetComponent<LoadFile>();
    // Pressed through the button, so that the wiring in the sample's scene is tested along with
    // the download.
    ASSERT_TRUE(volume.btnDownload->Press());
    ASSERT_TRUE(app.RunUntil([&] { return volume.CheckReady() && volume.isReady; }, 20));
    for (const FileDownload& content : volume.listFileDownload)
        for (const auto& video : content.vdo)
            EXPECT_TRUE(fs::exists(fs::path(content.localVdoFolder) / video)) << video;

    // Entering the volume opens its AR scene (the volume goes with the menu scene).
    const std::string arScene = volume.sceneAR;
    volume.OnClick();
    app.Frames(1);
    EXPECT_EQ(app.engine->activeSceneName(), arScene);
    EXPECT_EQ(SceneManager::AR_LocalPath, (app.Persistent() / "Math_M1" / "AR_M1_2").string());
}
