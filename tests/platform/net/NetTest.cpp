/*
 * Tests web requests, downloads to files and length queries against a real HTTP server on the
 * loopback address. For each test the fixture starts the server on its own thread, with routes
 * that answer, redirect, stall or hold back part of a body. The test thread sends requests and
 * pumps WebRequests, which is what carries them forward. Server handlers and tests share the last
 * received form and an arrival count under one mutex, and two gates that hold replies back.
 * TearDown opens the gates before it stops the server. Replies with chosen framing, such as bodies
 * cut short, come from RawReplyServer instead.
 */
#include "platform/net/json.hpp"
#include "platform/net/net.hpp"

#include <gtest/gtest.h>

#include "../../support/Gate.hpp"
#include "../../support/LocalServer.hpp"
#include "RawReplyServer.hpp"
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Block size of the streamed bodies. Half of kLargeBody has to be a multiple of it (1 MiB is 16
// blocks), because the /large route pauses only when an offset equals the half exactly.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kLargeBody = 2 * 1024 * 1024;
constexpr std::size_t kHugeBody = 64 * 1024 * 1024;

using testing_support::Gate;

// What the /echo route saw of a request. The length is kept as header text, so a missing header
// ("") differs from a length of zero ("0").
struct ReceivedRequest {
    std::string method;
    std::string contentType;
    std::string contentLength;
    std::string body;
};

using testing_support::ClosedPort;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Creates missing parent folders and replaces any earlier content. The temporary stream is closed
// on return, so the file can be read at once.
void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Directory order is unspecified, so the names are sorted to make them comparable. Subfolders are
// listed but not entered.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pumps on the calling thread until the request is done, and returns false when the time runs out
// first. The limit only bounds a hanging test; a finished request returns earlier.
bool WaitDone(const std::shared_ptr<WebRequest>& request, double maxSeconds = 10)
{
    return WebRequests::PumpUntil([&] { return request->isDone(); }, maxSeconds);
}

class NetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddRoutes();
        // One request per connection: stop() would otherwise wait out each kept-alive connection.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so test runs side by side do not collide. Binding happens
        // before the thread starts, so the port is known here without waiting for it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Bounded: stop() only works once the accept loop runs.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server_.is_running());

        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vantrel-net-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }

    void TearDown() override
    {
        // The timeouts belong to all requests and not to one fixture, so a test that shortened
        // them must not affect the next.
        WebRequests::ResetTimeouts();
        // A handler may still be waiting at a gate, for up to 20 s. Opening both lets it finish,
        // so that stopping the server and joining its thread do not take that long.
        silent_.Open();
        body_.Open();
        server_.stop();
        thread_.join();
        fs::remove_all(folder_);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Returns a copy made under the lock, since the handler writes the record on a server thread.
    ReceivedRequest LastReceived()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

    void AddRoutes()
    {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello ก", "text/plain; charset=utf-8");
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length is given because the body starts with a zero byte, where a plain C string
            // would end. The bytes are 00, 01, FF, 'o' and 'k'.
            res.set_content(std::string("\0\x01\xFF" "ok", 5), "application/octet-stream");
        });
        server_.Get("/html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>Service unavailable</body></html>", "text/html");
        });
        // The number in the path becomes the reply's status: /status/404 answers 404 with "body of
        // 404".
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            // The request is recorded before the reply goes out, so once a test has its reply,
            // LastReceived() returns that request.
            std::lock_guard lock(mutex_);
            received_ = {req.method, req.get_header_value("Content-Type"), req.get_header_value("Content-Length"),
                         req.body};
            res.set_content("got " + req.body, "text/plain");
        });
        server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            silent_.Wait(20s);
            res.set_content("late", "text/plain");
        });
        // A chunked reply carries no Content-Length, which is the case where the length is
        // unknown.
        server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                sink.write("abc", 3);
                sink.done();
                return true;
            });
        });
        // Half of the body, then a pause until the test opens `body_`, then the rest.
        server_.Get("/large", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kLargeBody, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == kLargeBody / 2)
                                             body_.Wait(10s);
                                         // The last block is cut to what is left, so the body
                                         // never runs past the announced length.
                                         const std::string block(std::min(kChunk, kLargeBody - offset), 'x');
                                         return sink.write(block.data(), block.size());
                                     });
        });
        // 64 MiB announced; after the first block the server waits 10 s (or until `body_` opens).
        server_.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kHugeBody, "application/octet-stream",
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The second block starts at this offset, so the client
                                         // has the headers and 64 KiB when the body stalls.
                                         if (offset == kChunk)
                                             body_.Wait(10s);
                                         const std::string block(std::min(kChunk, kHugeBody - offset), 'x');
                                         return sink.write(block.data(), block.size());
                                     });
        });
        server_.Get("/file-body", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("new content", "application/octet-stream");
        });
        // Answers only once `kTogether` requests are inside at the same time.
        server_.Get("/together", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            arrivedChanged_.notify_all();
            // Waiting releases the mutex, which lets the other handlers in to raise the count. If
            // requests went out one after another, the first would wait 5 s on its own and answer
            // "alone".
            const bool all = arrivedChanged_.wait_for(lock, 5s, [&] { return arrived_ >= kTogether; });
            res.set_content(all ? "together" : "alone", "text/plain");
        });
    }

    // The test sends exactly this many requests. The server has to be able to run that many
    // handlers at once, or no reply could say "together".
    static constexpr int kTogether = 4;

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    fs::path folder_;
    // Holds back the whole reply of /silent.
    Gate silent_;
    // Holds back the rest of the body in /large and /huge.
    Gate body_;
    // Guards arrived_ and received_, which handlers change on server threads.
    std::mutex mutex_;
    std::condition_variable arrivedChanged_;
    int arrived_ = 0;
    ReceivedRequest received_;
};

} // namespace

TEST(NetEncoding, PathSegmentsAreEscapedAsUtf8AndSlashesKept)
{
    // Each byte of the UTF-8 form is escaped on its own, so one Thai letter becomes three groups
    // such as %E0%B8%81.
    EXPECT_EQ(EscapePathSegments("Math/M1 Book/ก ข.mp4"), "Math/M1%20Book/%E0%B8%81%20%E0%B8%82.mp4");
    // A bare question mark or hash would end the path, and a bare percent sign would read as the
    // start of an escape.
    EXPECT_EQ(EscapePathSegments("a?b#c%d\te"), "a%3Fb%23c%25d%09e");
    EXPECT_EQ(EscapePathSegments("keep-._~!$&'()*+,;=:@"), "keep-._~!$&'()*+,;=:@");
    EXPECT_EQ(EscapePathSegments("http://127.0.0.1:8080/x y"), "http://127.0.0.1:8080/x%20y");
    // A plain path becomes an escaped file URL. Text that already has an http scheme is passed on
    // as it is, even with a space in it.
    EXPECT_EQ(ToRequestUrl("/data/Streaming Assets/a.dat"), "file:///data/Streaming%20Assets/a.dat");
    EXPECT_EQ(ToRequestUrl("https://host/a b"), "https://host/a b");
}

TEST_F(NetTest, FormFieldsArriveInOrderAndIntact)
{
    // The names and values contain the characters that form encoding itself uses (&, =, + and %),
    // along with spaces, an empty value and Thai text.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"device_id", "abc-123"}, {"name", "สมชาย ใจดี"}, {"a&b", "c=d"},
        {"plus", "1+1 = 2"},      {"devicesar", ""},       {"ก", "&=+%"},
    };
    WWWForm form;
    for (const auto& [name, value] : fields)
        form.AddField(name, value);
    auto request = WebRequest::Post(Url("/echo"), form);
    request->Send();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);

    const ReceivedRequest received = LastReceived();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request->text(), "got " + received.body);
    // Decoded by the server library's own decoder, one "&"-separated pair at a time, in order.
    std::vector<std::pair<std::string, std::string>> decoded;
    std::stringstream parts(received.body);
    for (std::string part; std::getline(parts, part, '&');) {
        // The first equals sign is the separator. One inside a name or value arrives escaped, so
        // it cannot be taken for it.
        const auto equals = part.find('=');
        ASSERT_NE(equals, std::string::npos) << part;
        // The second argument turns a plus sign into a space, as form encoding defines it. A
        // literal plus must therefore have been sent escaped for "1+1 = 2" to come back whole.
        decoded.emplace_back(httplib::detail::decode_url(part.substr(0, equals), true),
                             httplib::detail::decode_url(part.substr(equals + 1), true));
    }
    EXPECT_EQ(decoded, fields);
    // The body may hold only ASCII above the space character. The cast matters because plain char
    // can be signed, and bytes from 0x80 up would then compare as negative.
    for (const char c : received.body)
        EXPECT_TRUE(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80) << received.body;
}

TEST_F(NetTest, EmptyFormIsAPostWithAnEmptyBody)
{
    auto request = WebRequest::Post(Url("/echo"), WWWForm());
    request->Send();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->error(), "");
    const ReceivedRequest received = LastReceived();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    // The header has to be there and say zero; a request without it would give an empty string
    // here.
    EXPECT_EQ(received.contentLength, "0");
    EXPECT_EQ(received.body, "");
    EXPECT_EQ(request->text(), "got ");
}

TEST_F(NetTest, RepliesAreReadAsTextAndBytes)
{
    auto text = WebRequest::Get(Url("/text"));
    auto bytes = WebRequest::Get(Url("/bytes"));
    text->Send();
    bytes->Send();
    // Both requests are in flight together, and one pump serves them both.
    ASSERT_TRUE(WebRequests::PumpUntil([&] { return text->isDone() && bytes->isDone(); }, 10));
    EXPECT_EQ(text->text(), "hello ก");
    EXPECT_EQ(text->downloadProgress(), 1.0f);
    // The reply stays at its 5 raw bytes here. As text it grows to 7, because the replacement
    // character takes three bytes where 0xFF took one.
    EXPECT_EQ(bytes->data(), (std::vector<std::uint8_t>{0x00, 0x01, 0xFF, 'o', 'k'}));
    // As text, the stray byte reads as U+FFFD.
    EXPECT_EQ(bytes->text(), std::string("\0\x01\xEF\xBF\xBDok", 7));
}

TEST_F(NetTest, HttpStatusesAboveFourHundredAreHttpErrorsWithReadableBodies)
{
    struct Case {
        int status;
        std::string error;
    };
    // For error statuses the expected error is the reply's status line, not text from the body. A
    // 200 leaves it empty.
    for (const Case& c : {Case{200, ""}, Case{404, "HTTP/1.1 404 Not Found"}, Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
        SCOPED_TRACE(c.status);
        auto request = WebRequest::Get(Url("/status/" + std::to_string(c.status)));
        request->Send();
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->error(), c.error);
        EXPECT_EQ(request->isHttpError(), c.status >= 400);
        // A reply did arrive, so even a 500 is not a network error. The two kinds exclude each
        // other here.
        EXPECT_FALSE(request->isNetworkError());
        EXPECT_EQ(request->text(), "body of " + std::to_string(c.status));
    }
}

TEST_F(NetTest, ReplyThatIsNotJsonIsTextThatTheRecordReaderRefuses)
{
    struct Reply {
        std::string status;
        static void Describe(JsonSchema<Reply>& schema) { schema.Field(VANTREL_MEMBER(Reply, status)); }
    };
    auto get = WebRequest::Get(Url("/html"));
    get->Send();
    ASSERT_TRUE(WaitDone(get));
    // For the request an HTML page with status 200 is a success. Only the record readers notice
    // that it is not the expected content.
    EXPECT_EQ(get->error(), "");
    EXPECT_FALSE(ReadRecord<Reply>(get->text()).ok());
    EXPECT_FALSE(MapFields<Reply>(get->text()).ok());
}

TEST_F(NetTest, NoServerIsANetworkErrorWithCurlsText)
{
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
    request->Send();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    // Only part of the message is compared, since the rest can differ between libcurl releases.
    EXPECT_NE(request->error().find("Couldn't connect"), std::string::npos) << request->error();
    // No reply came, so there is no status; 0 stands for that.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->text(), "");
}

TEST_F(NetTest, SilentServerEndsInANetworkErrorAfterTheTransferTimeout)
{
    WebRequests::SetTimeouts(1, 1);
    const auto start = std::chrono::steady_clock::now();
    auto request = WebRequest::Get(Url("/silent"));
    request->Send();
    ASSERT_TRUE(WaitDone(request, 10));
    // The handler would hold its reply for 20 s, so ending within 5 s shows that the timeout ended
    // the request and not a late answer.
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error(), "");
}

TEST_F(NetTest, AbortAndReleaseTakeRequestsOffThePump)
{
    auto aborted = WebRequest::Get(Url("/silent"));
    auto dropped = WebRequest::Get(Url("/silent"));
    aborted->Send();
    dropped->Send();
    WebRequests::Pump();
    // Both routes stall, so the two requests are certain to be still open after one pump.
    EXPECT_EQ(WebRequests::Active(), 2u);
    aborted->Abort();
    // Abort takes effect at once, without another pump.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_TRUE(aborted->isNetworkError());
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_EQ(WebRequests::Active(), 1u);
    // Letting go of the last pointer is enough to take the request off the pump, so the pump must
    // not keep requests alive itself.
    dropped.reset();
    EXPECT_EQ(WebRequests::Active(), 0u);
}

TEST_F(NetTest, ProgressFollowsTheBytesOfAKnownLength)
{
    auto request = WebRequest::Get(Url("/large"));
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    request->Send();
    // The server pauses after half of the body until the gate opens.
    ASSERT_TRUE(WebRequests::PumpUntil([&] { return request->downloadProgress() >= 0.5f; }, 10));
    // Exactly half: 1 MiB of 2 MiB has arrived, and the server sends no more until the gate opens.
    EXPECT_FLOAT_EQ(request->downloadProgress(), 0.5f);
    EXPECT_FALSE(request->isDone());
    body_.Open();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->data().size(), kLargeBody);
}

TEST_F(NetTest, ManyRequestsRunAtOnce)
{
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kTogether; ++i) {
        requests.push_back(WebRequest::Get(Url("/together")));
        requests.back()->Send();
    }
    // Requests count as active from Send on, before the first pump.
    EXPECT_EQ(WebRequests::Active(), std::size_t(kTogether));
    ASSERT_TRUE(WebRequests::PumpUntil(
        [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); }); }, 15));
    // "together" can only come back if the server had all four requests inside at once.
    for (const auto& request : requests)
        EXPECT_EQ(request->text(), "together");
    EXPECT_EQ(WebRequests::Active(), 0u);
}

TEST_F(NetTest, DownloadToFileReplacesTheFileWhole)
{
    // The name has a Thai letter and a space, so the path must survive both.
    const fs::path target = folder_ / "ก content_Android.bundle3d";
    WriteFile(target, "old");
    auto request = WebRequest::Get(Url("/file-body"));
    request->DownloadToFile(target);
    request->Send();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->error(), "");
    // The body goes to the file only; nothing is kept in memory.
    EXPECT_TRUE(request->data().empty());
    EXPECT_EQ(ReadFile(target), "new content");
    // A single entry shows that no partial file is left beside the finished one.
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{target.filename().string()});
}

TEST_F(NetTest, FailedDownloadToFileLeavesTheEarlierFile)
{
    const fs::path target = folder_ / "video.mp4";
    struct Case {
        std::string label;
        std::string url;
        fs::path path;
    };
    // An error reply has a body of its own, "body of 404", which must not end up in the file. In
    // the last case the folder does not exist, and the download must fail without creating it.
    const std::vector<Case> cases = {
        {"http error", Url("/status/404"), target},
        {"no server", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", target},
        {"missing folder", Url("/file-body"), folder_ / "missing" / "video.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Written anew for each case, so damage done in one round cannot show up in the next.
        WriteFile(target, "old");
        auto request = WebRequest::Get(c.url);
        request->DownloadToFile(c.path);
        request->Send();
        ASSERT_TRUE(WaitDone(request));
        EXPECT_NE(request->error(), "");
        EXPECT_EQ(ReadFile(target), "old");
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"video.mp4"});
    }

    // Aborted half-way: the partial body lives beside the target until the abort removes it.
    auto request = WebRequest::Get(Url("/large"));
    request->DownloadToFile(target);
    request->Send();
    ASSERT_TRUE(WebRequests::PumpUntil([&] { return request->downloadProgress() >= 0.5f; }, 10));
    // The target and the partial body beside it.
    EXPECT_EQ(FolderEntries(folder_).size(), 2u);
    request->Abort();
    // Checked without pumping again: the clean-up belongs to Abort itself.
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"video.mp4"});
}

TEST_F(NetTest, DownloadIsKeptOnlyWhenItsEndCanBeVerified)
{
    // Ends after a header line without the blank line, so each case can add its own framing header
    // and then close the header block.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
    struct Case {
        std::string label;
        std::string reply;
        bool kept;
    };
    // Chunk sizes are hexadecimal: "64" announces 100 bytes, of which only the 4 of "half" arrive.
    // The last two replies end when the connection closes, which looks the same for a whole body
    // and a broken one. They are refused even where the body reads "whole".
    const std::vector<Case> cases = {
        {"length, whole", head + "Content-Length: 5\r\n\r\nwhole", true},
        {"chunked, whole", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nwhole\r\n0\r\n\r\n", true},
        {"length, cut short", head + "Content-Length: 100\r\n\r\nhalf", false},
        {"chunked, cut short", head + "Transfer-Encoding: chunked\r\n\r\n64\r\nhalf", false},
        {"no length, ended by closing", head + "Connection: close\r\n\r\nhalf", false},
        {"HTTP/1.0 without length", "HTTP/1.0 200 OK\r\n\r\nwhole", false},
    };
    const fs::path target = folder_ / "big_Android.bundle3d";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(target, "old");
        // Each case gets its own server with one fixed reply. It is declared before the request
        // and so outlives it.
        net_tests::RawReplyServer server(c.reply);
        auto request = WebRequest::Get(server.Url("/big_Android.bundle3d"));
        request->DownloadToFile(target);
        request->Send();
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(request->error().empty(), c.kept) << request->error();
        // A body that cannot be verified counts as a network error although its status was 200.
        EXPECT_EQ(request->isNetworkError(), !c.kept);
        EXPECT_EQ(ReadFile(target), c.kept ? "whole" : "old");
        EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{target.filename().string()});
    }
}

TEST_F(NetTest, ReplyWithoutLengthIsStillReadIntoMemory)
{
    // Only a download to a file is committed as content; a reply read into memory is the caller's
    // to judge, as before.
    net_tests::RawReplyServer server("HTTP/1.0 200 OK\r\n\r\nwhole");
    auto request = WebRequest::Get(server.Url());
    request->Send();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "whole");
}

TEST_F(NetTest, LocalPathsAreReadLikeStreamingAssets)
{
    // The explicit length keeps the zero byte and the one after it: 5 bytes in all.
    const std::string content("DAT\0\xFF", 5);
    const fs::path asset = folder_ / "Streaming Assets" / "Trakset" / "Marker Book ก.dat";
    WriteFile(asset, content);

    auto found = WebRequest::Get(asset.string());
    auto missing = WebRequest::Get((folder_ / "Streaming Assets" / "Trakset" / "Missing.xml").string());
    found->Send();
    missing->Send();
    ASSERT_TRUE(WebRequests::PumpUntil([&] { return found->isDone() && missing->isDone(); }, 10));

    EXPECT_EQ(found->error(), "");
    // The request reports the file URL it was turned into, not the path it was given.
    EXPECT_EQ(found->url(), ToRequestUrl(asset.string()));
    EXPECT_EQ(std::string(found->data().begin(), found->data().end()), content);
    // A missing local file is a network error, since there is no server to answer with a status.
    EXPECT_TRUE(missing->isNetworkError());
    EXPECT_NE(missing->error().find("Couldn't open file"), std::string::npos) << missing->error();
}

TEST_F(NetTest, ContentLengthIsReadFromTheHeaders)
{
    const fs::path local = folder_ / "local.bin";
    WriteFile(local, "12345");
    struct Case {
        std::string label;
        std::string url;
        std::int64_t length;
    };
    // Lengths are in bytes: "hello ก" is 6 plus 3 for the Thai letter, so 9. A redirect gives the
    // length of the page it leads to. An unknown length is a success with -1, not an error.
    const std::vector<Case> cases = {
        {"with a length", Url("/text"), 9},
        {"after a redirect", Url("/moved"), 9},
        {"chunked", Url("/chunked"), -1},
        {"local file", local.string(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Result<std::int64_t> length = HttpClient::GetContentLength(c.url, 2, 2);
        ASSERT_TRUE(length.ok()) << length.error().message;
        EXPECT_EQ(length.value(), c.length);
    }
}

TEST_F(NetTest, ContentLengthFailsForErrorsAndSilence)
{
    struct Case {
        std::string label;
        std::string url;
        std::string errorPart;
    };
    // The silent case looks for the end of the address and a colon, so the message has to name the
    // request it is about.
    const std::vector<Case> cases = {
        {"error status", Url("/status/404"), "HTTP/1.1 404 Not Found"},
        {"no server", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "Couldn't connect"},
        {"silent server", Url("/silent"), "/silent: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto start = std::chrono::steady_clock::now();
        const Result<std::int64_t> length = HttpClient::GetContentLength(c.url, 1, 1);
        // With limits of 1 s, the query must give up long before the silent route's 20 s are over.
        EXPECT_LT(SecondsSince(start), 5.0);
        ASSERT_FALSE(length.ok());
        EXPECT_NE(length.error().message.find(c.errorPart), std::string::npos) << length.error().message;
    }
}

TEST_F(NetTest, ContentLengthDoesNotWaitForTheBody)
{
    // The server sends one block of 64 MiB and then holds the rest back for 10 s.
    const auto start = std::chrono::steady_clock::now();
    // The transfer may take up to 20 s, so the timeout cannot explain a quick return. Finishing
    // within 5 s means that the query stopped once the headers were in.
    const Result<std::int64_t> length = HttpClient::GetContentLength(Url("/huge"), 2, 20);
    EXPECT_LT(SecondsSince(start), 5.0);
    ASSERT_TRUE(length.ok()) << length.error().message;
    EXPECT_EQ(length.value(), std::int64_t(kHugeBody));
}
