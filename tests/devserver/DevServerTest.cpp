// Runs the real vantrel-devserver executable as a child process on a free port and talks to it over
// HTTP on 127.0.0.1, the way the app and the demo scripts do.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

// Handed to posix_spawn so that the child runs with the same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

const std::string kExecutable = std::string(VANTREL_BINARY_DIR) + "/vantrel-devserver";
// The start limit covers the wait for the port line. The stop limit is applied separately to
// reading a program's output and to waiting for its exit, so Run can take up to twice that long.
constexpr auto kStartTimeout = std::chrono::seconds(5);
constexpr auto kStopTimeout = std::chrono::seconds(10);

// The child process. It is killed if a test ends without stopping it.
class ServerProcess {
public:
    // Starts the server with the given arguments and waits for its "listening on" line. On failure
    // returns nothing and sets `failure`.
    static std::unique_ptr<ServerProcess> Start(const std::vector<std::string>& args, const fs::path& stderrFile,
        std::string& failure)
    {
        // The constructor is private, which rules out make_unique. Holding the object from here on
        // means that each failed return below also kills the child and closes the pipe.
        auto process = std::unique_ptr<ServerProcess>(new ServerProcess());
        if (!process->Spawn(args, stderrFile, failure))
            return nullptr;
        std::string line;
        if (!process->ReadLine(line, kStartTimeout)) {
            failure = "no port line within the start timeout; got '" + line + "'";
            return nullptr;
        }
        // The tests start the server on port 0, so the system picks the port and this line is the
        // only place where the test learns it.
        constexpr std::string_view prefix = "listening on 127.0.0.1:";
        if (!line.starts_with(prefix)) {
            failure = "unexpected first line '" + line + "'";
            return nullptr;
        }
        process->port_ = std::stoi(line.substr(prefix.size()));
        return process;
    }

    // Runs the program to its end and returns its exit code and standard output.
    static std::pair<int, std::string> Run(const std::vector<std::string>& args, const fs::path& stderrFile)
    {
        // A local object, so a program that runs past the time limit is killed when the function
        // returns.
        ServerProcess process;
        std::string failure;
        if (!process.Spawn(args, stderrFile, failure))
            return {-1, failure};
        std::string output;
        char buffer[4096];
        auto deadline = Clock::now() + kStopTimeout;
        while (Clock::now() < deadline) {
            // Waiting in slices of 100 ms lets the loop check its deadline again even when the
            // program prints nothing.
            pollfd fd{process.out_, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0)
                continue;
            ssize_t count = read(process.out_, buffer, sizeof buffer);
            // Zero means that the last write end of the pipe is closed, normally because the
            // program has ended. A negative count is an error and ends the reading too.
            if (count <= 0)
                break;
            output.append(buffer, static_cast<size_t>(count));
        }
        // The exit is waited for only after the output has been read. A program with more output
        // than the pipe holds would block in its write and never reach its end if the order were
        // reversed.
        return {process.Wait(), output};
    }

    // A copy would share the process id and the pipe, and both destructors would then kill and
    // close the same ones.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess()
    {
        // pid_ is -1 before a start and after the child has been collected. The check matters
        // because kill with -1 addresses every process the user may signal. SIGKILL cannot be
        // ignored, so the blocking waitpid that follows comes to an end.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    int Port() const { return port_; }

    // Sends the signal and returns the exit code, or -1 when it does not end in time or ends by a signal.
    int Stop(int signal = SIGTERM)
    {
        // Needs a child that is still running, as Wait sets pid_ to -1 once it has collected it.
        // Tests that stop the server themselves therefore drop or replace server_ afterwards, so
        // that TearDown does not stop it again.
        kill(pid_, signal);
        return Wait();
    }

private:
    ServerProcess() = default;

    // Starts the executable with its standard output on a pipe and its standard error in a file.
    // It reports only whether the process could be created; whether the server is ready is decided
    // by ReadLine.
    bool Spawn(const std::vector<std::string>& args, const fs::path& stderrFile, std::string& failure)
    {
        int pipeEnds[2];
        // Close-on-exec keeps the two original pipe ends out of the child. The copy that the
        // adddup2 action makes on standard output does not carry the flag and stays open there.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            failure = "pipe failed";
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        // Appending lets several processes of one test, such as a restarted server, share one log
        // without erasing what was written earlier.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
            0644);
        // The argument vector holds plain pointers into these strings. The list is therefore
        // complete before the first pointer is taken, since a reallocation would move the strings,
        // and it lives until posix_spawn has returned.
        std::vector<std::string> all{kExecutable};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all)
            argv.push_back(arg.data());
        // The argument list of a new process has to end with a null pointer.
        argv.push_back(nullptr);
        // posix_spawn returns its error number directly, and zero means success.
        int result = posix_spawn(&pid_, kExecutable.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its write end. While it stayed open, reading would never reach
        // the end of the output, even after the child had exited.
        close(pipeEnds[1]);
        // Stored before the result is checked, so the destructor closes the read end on failure
        // too.
        out_ = pipeEnds[0];
        if (result != 0) {
            // The id is unspecified after a failed start, so it is put back to the value that
            // makes the destructor leave it alone.
            pid_ = -1;
            failure = "cannot start " + kExecutable;
            return false;
        }
        return true;
    }

    // Reads one byte at a time, so nothing after the line break is taken from the pipe. On a
    // timeout or an early end the part read so far stays in line, and Start puts it into its
    // failure message.
    bool ReadLine(std::string& line, std::chrono::milliseconds timeout)
    {
        auto deadline = Clock::now() + timeout;
        char c;
        while (Clock::now() < deadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd fd{out_, POLLIN, 0};
            // At least 1 ms: a remainder of 0.4 ms is cut to 0 and would make poll return at once,
            // and if the deadline has just passed a negative value would make it wait without
            // limit.
            if (poll(&fd, 1, static_cast<int>(std::max<long>(1, left.count()))) <= 0)
                continue;
            // The end of the output at this point means that the server quit before it printed a
            // whole line.
            if (read(out_, &c, 1) != 1)
                return false;
            if (c == '\n')
                return true;
            line += c;
        }
        return false;
    }

    int Wait()
    {
        // A bounded wait for the real process to end.
        auto deadline = Clock::now() + kStopTimeout;
        int status = 0;
        while (Clock::now() < deadline) {
            // WNOHANG returns at once while the child is running, so the loop can keep its own
            // deadline and sleep 10 ms between looks.
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                // Once collected, the id may be given to another process, so it must not be
                // signalled later.
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // pid_ is left as it is, so the destructor still kills a child that did not end in time.
        return -1;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
};

// The form body as the app's client sends it: fields in order, each name and value URL-encoded.
std::string EncodeForm(const Fields& fields)
{
    // The separator is written before each field except the first. The fields {"a","1"} and
    // {"b","x&y"} become "a=1&b=x%26y", and an empty list gives an empty body.
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
    }
    return body;
}

// Fills the buffer with a repeatable pattern in which neighbouring blocks of 4096 bytes differ.
// Byte 0 is 0 and byte 1 is 131, but byte 4096 is 1, so a block sent twice, left out or swapped
// with its neighbour shows up in a comparison.
std::string MakeBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& content)
{
    // The stream is a temporary, closed at the end of the statement, so the server can read the
    // content once the function returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Each test gets its own folder holding the served content, the database and the log. Files can be
// added before or after the start, but the folder named in --static has to exist first, which
// SetUp sees to.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vantrel-devserver-XXXXXX").string();
        // mkdtemp creates the folder and writes its real name over the X characters, so the string
        // must be modifiable and is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "content" / "maths" / "VDO");
        // Placed beside the content folder and not in it. Its text turning up in an answer would
        // mean that a path had left the served folder.
        WriteFile(dir_ / "secret.txt", "not for clients");
        WriteFile(dir_ / "version.txt", R"({"data":{},"msg_text":"v1"})");
    }

    void TearDown() override
    {
        // Every test that leaves its server running thereby also checks that SIGTERM ends it with
        // exit code 0.
        if (server_) {
            EXPECT_EQ(server_->Stop(), 0) << "the server did not stop cleanly; its log is in " << StderrFile();
            server_.reset();
        }
        // After a failure the folder is kept, because the server's log in it is needed to find the
        // cause. The error code overload keeps a failed removal from throwing.
        if (!HasFailure()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    fs::path StderrFile() const { return dir_ / "server.log"; }

    // Port 0 asks the system for a free port, so tests can run side by side. The same folder is
    // served under /content and /nolength, which lets a test fetch one file with and without a
    // length.
    std::vector<std::string> DefaultArgs() const
    {
        return {"--port", "0", "--db", (dir_ / "dev.db").string(), "--static", "/content=" + (dir_ / "content").string(),
            "--static-nolength", "/nolength=" + (dir_ / "content").string(), "--post",
            "/version=" + std::string(R"({"data":{},"msg_text":"fixed"})"), "--post-file",
            "/version-file=" + (dir_ / "version.txt").string()};
    }

    void StartServer() { StartServer(DefaultArgs()); }
    // Assigning to server_ destroys a server held from before, and its destructor kills it if it
    // is still running. Stop it first when its exit code or its stored data matters.
    void StartServer(const std::vector<std::string>& args)
    {
        std::string failure;
        server_ = ServerProcess::Start(args, StderrFile(), failure);
        ASSERT_TRUE(server_) << failure;
    }

    // Returns a new client for the current port, so each call uses its own connection and a
    // restarted server is found at its new port. The time limits turn a hanging server into a
    // failed test.
    httplib::Client Client() const
    {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_connection_timeout(std::chrono::seconds(5));
        client.set_read_timeout(std::chrono::seconds(5));
        client.set_url_encode(false); // targets are sent exactly as the tests write them
        return client;
    }

    httplib::Result PostForm(const std::string& path, const Fields& fields)
    {
        return Client().Post(path, EncodeForm(fields), "application/x-www-form-urlencoded");
    }

    // Returns JSON null when there is no answer or the HTTP status is not 200, so a returned
    // object also proves that the status was 200. Text that does not parse gives a discarded value
    // and not an exception.
    nlohmann::json PostJson(const std::string& path, const Fields& fields)
    {
        auto result = PostForm(path, fields);
        if (!result || result->status != 200)
            return nullptr;
        return nlohmann::json::parse(result->body, nullptr, false);
    }

    // The placeholder is not a valid reply of any route used here, so a failed request shows up as
    // a plain text mismatch.
    std::string PostText(const std::string& path, const Fields& fields)
    {
        auto result = PostForm(path, fields);
        return result && result->status == 200 ? result->body : "(no answer)";
    }

    nlohmann::json GetJson(const std::string& path)
    {
        auto result = Client().Get(path);
        if (!result || result->status != 200)
            return nullptr;
        return nlohmann::json::parse(result->body, nullptr, false);
    }

    fs::path dir_;
    std::unique_ptr<ServerProcess> server_;
};

// The fields are kept as an ordered list because the form is sent in this order. One test changes
// the name by its position, index 1, so new fields belong after it.
const Fields kRegistration{{"device_id", "device-1"}, {"name", "Somchai"}, {"user_type", "02"},
    {"school_name", "Wat School"}, {"grade", "03"}, {"latitude", "13.7563"}, {"longitude", "100.5018"},
    {"devicesar", ""}, {"ar_applicationname", "Vantrel"}};

TEST_F(DevServerTest, RegistrationIsStoredAndAnsweredWithStatus200)
{
    StartServer();
    auto reply = PostJson("/api/ar/devices", kRegistration);
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply["status"], "200");
    EXPECT_TRUE(reply["message"].is_string());

    // /dev/state shows what the server has stored, which a friendly reply alone would not prove.
    auto registrations = GetJson("/dev/state")["registrations"];
    ASSERT_EQ(registrations.size(), 1u);
    for (const auto& [name, value] : kRegistration)
        EXPECT_EQ(registrations[0][name], value) << name;

    // The same device registering again replaces its registration.
    Fields again = kRegistration;
    // Index 1 is the name. The device id stays the same, so the second call must overwrite the
    // stored entry and not add another.
    again[1].second = "Somying";
    EXPECT_EQ(PostJson("/api/ar/devices", again)["status"], "200");
    registrations = GetJson("/dev/state")["registrations"];
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0]["name"], "Somying");
}

TEST_F(DevServerTest, RegistrationWithoutDeviceIdOrNameIsAnsweredWithStatus400)
{
    StartServer();
    struct Case {
        const char* what;
        Fields fields;
    };
    const Case cases[] = {
        {"no name", {{"device_id", "d"}, {"school_name", "s"}}},
        {"empty name", {{"device_id", "d"}, {"name", ""}}},
        {"no device id", {{"name", "n"}}},
        {"empty device id", {{"device_id", ""}, {"name", "n"}}},
    };
    for (const auto& c : cases) {
        // The refusal is in the body only: PostJson gives null for any HTTP status but 200, so an
        // object here means HTTP 200 with "status" set to "400".
        auto reply = PostJson("/api/ar/devices", c.fields);
        ASSERT_TRUE(reply.is_object()) << c.what;
        EXPECT_EQ(reply["status"], "400") << c.what;
        EXPECT_FALSE(reply["message"].get<std::string>().empty()) << c.what;
    }
    // A body that is not a URL-encoded form has no fields for the server.
    auto result = Client().Post("/api/ar/devices", EncodeForm(kRegistration), "text/plain");
    ASSERT_TRUE(result);
    // The same fields were accepted as a form in the test before, so the content type alone causes
    // the refusal.
    EXPECT_EQ(nlohmann::json::parse(result->body)["status"], "400");
    EXPECT_TRUE(GetJson("/dev/state")["registrations"].empty());
}

TEST_F(DevServerTest, FormValuesArriveIntactAndInOrder)
{
    StartServer();
    // The values hold the form's own separators, blanks, Thai text and a literal "%41". That last
    // one must come back unchanged; decoding it twice would turn it into "A".
    const Fields fields{{"device_id", "id with spaces"}, {"name", "ด.ช. สมชาย ใจดี"}, {"user_type", "01"},
        {"school_name", "a&b=c+d 100%"}, {"grade", "%41"}, {"latitude", "0"}, {"longitude", "0"}, {"devicesar", ""},
        {"ar_applicationname", "Vantrel = AR & more"}};
    const std::string body = EncodeForm(fields);
    ASSERT_EQ(PostJson("/api/ar/devices", fields)["status"], "200");

    auto stored = GetJson("/dev/state")["registrations"][0];
    for (const auto& [name, value] : fields)
        EXPECT_EQ(stored[name], value) << name;

    auto requests = GetJson("/dev/requests");
    ASSERT_EQ(requests.size(), 1u); // the inspection requests themselves are not recorded
    const auto& request = requests[0];
    EXPECT_EQ(request["method"], "POST");
    EXPECT_EQ(request["path"], "/api/ar/devices");
    EXPECT_EQ(request["content_type"], "application/x-www-form-urlencoded");
    // The log keeps the body as it came over the wire, still encoded, next to the decoded fields
    // checked below.
    EXPECT_EQ(request["body"], body);
    ASSERT_EQ(request["fields"].size(), fields.size());
    // Each logged field is a pair of name and value, and comparing by index is what checks the
    // order.
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(request["fields"][i][0], fields[i].first);
        EXPECT_EQ(request["fields"][i][1], fields[i].second);
    }

    // Clients that write a blank as "+" are read the same way.
    auto plus = Client().Post("/api/ar/like", "device_id=a+b&ar_id=5&comment=x%2By", "application/x-www-form-urlencoded");
    ASSERT_TRUE(plus);
    auto like = GetJson("/dev/state")["likes"][0];
    EXPECT_EQ(like["device_id"], "a b");
    // "x%2By" must give "x+y". Plus signs have to become blanks before the percent codes are
    // decoded; the other way round the result would be "x y".
    EXPECT_EQ(like["comment"], "x+y");

    // Deleting clears the log and is answered without content. The request does not appear in the
    // log that it has just emptied.
    ASSERT_EQ(Client().Delete("/dev/requests")->status, 204);
    EXPECT_TRUE(GetJson("/dev/requests").empty());
}

TEST_F(DevServerTest, LikeIsStoredAndAnsweredWithSuccess)
{
    StartServer();
    auto reply = PostJson("/api/ar/like", {{"device_id", "d1"}, {"ar_id", "57"}, {"ar_applicationname", "Vantrel"},
                                              {"comment", ""}});
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply["status"], "200");
    EXPECT_EQ(reply["message"], "Success");

    // One form lacks the device id and the other has an empty ar_id, so a missing field and an
    // empty one are both refused.
    for (const Fields& incomplete : {Fields{{"ar_id", "57"}}, Fields{{"device_id", "d1"}, {"ar_id", ""}}}) {
        auto refused = PostJson("/api/ar/like", incomplete);
        EXPECT_EQ(refused["status"], "400");
        EXPECT_NE(refused["message"], "Success");
    }
    auto likes = GetJson("/dev/state")["likes"];
    // The two refused forms left nothing behind.
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(likes[0]["ar_id"], "57");
    EXPECT_EQ(likes[0]["ar_applicationname"], "Vantrel");
}

TEST_F(DevServerTest, CounterAddsViewsOnlyOnCountMarker)
{
    StartServer();
    const std::string path = "/drumelka/pages/con_base.php";
    // The reply is "1|" followed by the number of views. Viewing a marker that was never counted
    // answers 0 and does not raise the number, as the next call's 1 shows.
    EXPECT_EQ(PostText(path, {{"action", "view_marker"}, {"marker_name", "cube"}}), "1|0");
    EXPECT_EQ(PostText(path, {{"action", "count_marker"}, {"marker_name", "cube"}}), "1|1");
    EXPECT_EQ(PostText(path, {{"action", "view_marker"}, {"marker_name", "cube"}}), "1|1");
    EXPECT_EQ(PostText(path, {{"action", "count_marker"}, {"marker_name", "cube"}}), "1|2");
    // Each marker has its own number, so a new name starts from its first view.
    EXPECT_EQ(PostText(path, {{"action", "count_marker"}, {"marker_name", "ปริซึม"}}), "1|1");
    EXPECT_EQ(GetJson("/dev/state")["views"]["cube"], 2);
}

TEST_F(DevServerTest, CounterRefusesUnknownActionAndMissingMarker)
{
    StartServer();
    const std::string path = "/drumelka/pages/con_base.php";
    for (const Fields& fields : {Fields{{"action", "delete_marker"}, {"marker_name", "cube"}},
             Fields{{"marker_name", "cube"}}, Fields{{"action", "count_marker"}}, Fields{{"action", "view_marker"}}}) {
        std::string reply = PostText(path, fields);
        // "0|" marks a refusal, and more than two characters means that a reason follows it.
        EXPECT_TRUE(reply.starts_with("0|") && reply.size() > 2) << EncodeForm(fields) << " -> " << reply;
    }
    // A refused call must not create a marker with zero views either.
    EXPECT_TRUE(GetJson("/dev/state")["views"].empty());
}

TEST_F(DevServerTest, StaticFilesAreSentWithTheirSize)
{
    // 3,145,745 bytes: large enough to be sent in several pieces, and the odd 17 leave a last
    // piece that is not full.
    const std::string bundle = MakeBytes(3 * 1024 * 1024 + 17);
    const std::string video = MakeBytes(1000);
    WriteFile(dir_ / "content" / "maths" / "cube_Android.bundle3d", bundle);
    // The name has Thai letters and blanks on disk, and the target below asks for it
    // percent-encoded, so the server has to decode the path before it looks the file up.
    WriteFile(dir_ / "content" / "maths" / "VDO" / "วิดีโอ บทที่ 1.mp4", video);
    StartServer();

    struct Case {
        std::string target;
        const std::string* content;
    };
    const Case cases[] = {
        {"/content/maths/cube_Android.bundle3d", &bundle},
        {"/content/maths/VDO/%E0%B8%A7%E0%B8%B4%E0%B8%94%E0%B8%B5%E0%B9%82%E0%B8%AD%20%E0%B8%9A%E0%B8%97%E0%B8%97%E0%B8%B5%E0%B9%88%201.mp4",
            &video},
    };
    for (const auto& c : cases) {
        auto get = Client().Get(c.target);
        ASSERT_TRUE(get) << c.target;
        EXPECT_EQ(get->status, 200) << c.target;
        EXPECT_EQ(get->get_header_value("Content-Length"), std::to_string(c.content->size())) << c.target;
        EXPECT_EQ(get->get_header_value("Content-Type"), "application/octet-stream");
        // Compared inside EXPECT_TRUE so that a mismatch prints the target and not megabytes of
        // bytes.
        EXPECT_TRUE(get->body == *c.content) << c.target;

        // HEAD has to report the same length as GET while sending no body.
        auto head = Client().Head(c.target);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(c.content->size()));
        EXPECT_TRUE(head->body.empty());
    }
    // A name that does not exist, a folder, the bare prefix and a path under no prefix get the
    // same answer, so folders are not listed.
    for (const char* missing : {"/content/maths/none.bundle3d", "/content/maths", "/content/", "/elsewhere/x"})
        EXPECT_EQ(Client().Get(missing)->status, 404) << missing;
}

TEST_F(DevServerTest, PathsThatLeaveTheFolderAreRefused)
{
    // The link's own path lies inside the served folder and only its target is outside, so looking
    // at the request path alone would not catch it.
    fs::create_symlink(dir_ / "secret.txt", dir_ / "content" / "link.txt");
    WriteFile(dir_ / "content" / "maths" / "ok.txt", "ok");
    StartServer();
    // The ways out tried here are ".." written plainly and percent-encoded, encoded slashes, an
    // absolute path after the prefix, a zero byte within the name, a "." segment and the link.
    const char* targets[] = {"/content/../secret.txt", "/content/%2e%2e/secret.txt", "/content/maths/../../secret.txt",
        "/content/maths/%2E%2E%2F%2E%2E%2Fsecret.txt", "/content//etc/passwd", "/content/%2Fetc%2Fpasswd",
        "/content/maths/ok.txt%00.bin", "/content/./maths/ok.txt", "/content/link.txt"};
    for (const char* target : targets) {
        auto result = Client().Get(target);
        ASSERT_TRUE(result) << target;
        // Either status will do; what counts is that the file is not sent.
        EXPECT_TRUE(result->status == 400 || result->status == 404) << target << " -> " << result->status;
        EXPECT_EQ(result->body.find("not for clients"), std::string::npos) << target;
    }
    // An ordinary file in the same folder is still served, so the refusals above do not come from
    // a prefix that answers nothing.
    EXPECT_EQ(Client().Get("/content/maths/ok.txt")->body, "ok");
}

TEST_F(DevServerTest, RangesAreAnsweredWithTheirBytesAndRangesPastTheEndWith416)
{
    const std::string page = MakeBytes(1000);
    WriteFile(dir_ / "content" / "maths" / "page.bin", page);
    WriteFile(dir_ / "content" / "maths" / "empty.bin", "");
    StartServer();

    struct Case {
        const char* target;
        const char* range;
        int status;
        const char* contentRange;
        // Where the expected bytes begin in the page and how many there are. The rows with status
        // 416 leave both at zero, which stands for an empty body.
        size_t first = 0;
        size_t size = 0;
    };
    // With 1000 bytes the last index is 999. "bytes=-10" is the last ten, 990 to 999, and an end
    // past the file is cut back to 999. "bytes=1000-" starts one past the last byte and gets 416,
    // as does any range of an empty file.
    const Case cases[] = {
        {"/content/maths/page.bin", "bytes=0-99", 206, "bytes 0-99/1000", 0, 100},
        {"/content/maths/page.bin", "bytes=-10", 206, "bytes 990-999/1000", 990, 10},
        {"/content/maths/page.bin", "bytes=900-", 206, "bytes 900-999/1000", 900, 100},
        {"/content/maths/page.bin", "bytes=990-5000", 206, "bytes 990-999/1000", 990, 10},
        {"/content/maths/page.bin", "bytes=-5000", 206, "bytes 0-999/1000", 0, 1000},
        {"/content/maths/page.bin", "bytes=1000-", 416, "bytes */1000"},
        {"/content/maths/page.bin", "bytes=5000-6000", 416, "bytes */1000"},
        {"/content/maths/page.bin", "bytes=-0", 416, "bytes */1000"},
        {"/content/maths/empty.bin", "bytes=0-", 416, "bytes */0"},
    };
    for (const auto& c : cases) {
        std::string what = std::string(c.target) + " " + c.range;
        auto result = Client().Get(c.target, {{"Range", c.range}});
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, c.status) << what;
        EXPECT_EQ(result->get_header_value("Content-Range"), c.contentRange) << what;
        // For a refused range this expects a length of "0".
        EXPECT_EQ(result->get_header_value("Content-Length"), std::to_string(c.size)) << what;
        EXPECT_TRUE(result->body == page.substr(c.first, c.size)) << what;
    }

    // Without a length there is nothing to take a range of, so the whole file is sent.
    auto whole = Client().Get("/nolength/maths/page.bin", {{"Range", "bytes=0-99"}});
    ASSERT_TRUE(whole);
    // Status 200 and not 206: a client that asked for a part can tell from it that it is receiving
    // the whole file.
    EXPECT_EQ(whole->status, 200);
    EXPECT_TRUE(whole->body == page);
}

TEST_F(DevServerTest, NoLengthPrefixSendsFilesWithoutContentLength)
{
    const std::string bundle = MakeBytes(200 * 1024 + 3);
    WriteFile(dir_ / "content" / "maths" / "cube_Android.bundle3d", bundle);
    StartServer();
    auto result = Client().Get("/nolength/maths/cube_Android.bundle3d");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(result->has_header("Content-Length"));
    // Without a length the client learns where the body ends from the chunked encoding, so a
    // complete body can still be told from a cut one.
    EXPECT_EQ(result->get_header_value("Transfer-Encoding"), "chunked");
    EXPECT_TRUE(result->body == bundle);
}

TEST_F(DevServerTest, ConfiguredPostsAnswerTheirTextAndTheFilesCurrentContent)
{
    StartServer();
    auto fixed = Client().Post("/version", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->status, 200);
    EXPECT_EQ(fixed->body, R"({"data":{},"msg_text":"fixed"})");
    EXPECT_EQ(fixed->get_header_value("Content-Type"), "text/plain");

    // "v1" is the text SetUp wrote before the server started.
    EXPECT_EQ(PostText("/version-file", {}), R"({"data":{},"msg_text":"v1"})");
    WriteFile(dir_ / "version.txt", R"({"data":{},"msg_text":"v2"})");
    // The file was changed while the server was running, so it has to be read for each request and
    // not once at the start.
    EXPECT_EQ(PostText("/version-file", {}), R"({"data":{},"msg_text":"v2"})");

    EXPECT_EQ(Client().Post("/unknown", "a=1", "application/x-www-form-urlencoded")->status, 404);
    EXPECT_EQ(Client().Post("/unknown", "", "application/x-www-form-urlencoded")->status, 404);
    // The path is configured for POST only, so a GET finds nothing there.
    EXPECT_EQ(Client().Get("/version")->status, 404);
    auto requests = GetJson("/dev/requests");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["path"], "/version"); // the GET
    EXPECT_EQ(requests[requests.size() - 2]["path"], "/unknown"); // recorded once each
    // Counted from the end: the GET, the POST with an empty body, then the one with "a=1". If an
    // unanswered POST were recorded twice, this position would hold the empty body.
    EXPECT_EQ(requests[requests.size() - 3]["body"], "a=1");
}

// Posts `size` bytes of `body` repeated, chunked, on a kept-alive connection.
httplib::Result PostChunked(httplib::Client& client, const std::string& path, const std::string& body, size_t size)
{
    // Passing a content provider without a size makes the library send the body in chunks, with no
    // Content-Length that the server could check in advance.
    return client.Post(
        path,
        [&body, size](size_t offset, httplib::DataSink& sink) {
            // offset is the number of bytes sent so far, so reaching size ends the body.
            if (offset >= size) {
                sink.done();
                return true;
            }
            // Sends a full piece or what is left. With a 64 KiB filler and a size of 1 MiB plus 1,
            // that is sixteen full pieces and one of a single byte.
            return sink.write(body.data(), std::min(body.size(), size - offset));
        },
        "application/x-www-form-urlencoded");
}

TEST_F(DevServerTest, BodiesOverTheLimitAreRefusedWith413WhetherChunkedOrNot)
{
    StartServer();
    // 1,048,576 bytes. A body of exactly this size is accepted, and one more byte is refused.
    constexpr size_t kLimit = 1 << 20;
    const std::string form = "device_id=d1&ar_id=57";
    const std::string filler(64 * 1024, 'a');
    struct Case {
        const char* path;
        bool chunked;
        const std::string* body;
        size_t size;
        int status;
    };
    // Status here is the HTTP status. The filler has no usable fields, so the row at the limit is
    // answered with 200 but stores no like; only the first row does.
    const Case cases[] = {
        {"/api/ar/like", true, &form, form.size(), 200},
        {"/api/ar/like", true, &filler, kLimit, 200},
        {"/api/ar/like", true, &filler, kLimit + 1, 413},
        {"/api/ar/like", false, &filler, kLimit + 1, 413},
        {"/api/ar/like", true, &filler, 64 * kLimit, 413},
        {"/unknown", true, &form, form.size(), 404},
        {"/unknown", true, &filler, 64 * kLimit, 413},
    };
    // One kept-alive client serves all rows, so a body left unread in one row would spoil the
    // request that follows it.
    auto client = Client();
    client.set_keep_alive(true);
    for (const auto& c : cases) {
        std::string what = std::string(c.path) + (c.chunked ? " chunked " : " with length ") + std::to_string(c.size);
        // Sent by a separate client, so the log is empty before each row and the shared connection
        // is not touched.
        ASSERT_EQ(Client().Delete("/dev/requests")->status, 204);
        auto result = c.chunked ? PostChunked(client, c.path, *c.body, c.size)
                                : client.Post(c.path, std::string(c.size, 'a'), "application/x-www-form-urlencoded");
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, c.status) << what;
        // The refused body was read to its end, so the connection serves the next request.
        auto next = client.Get("/dev/requests");
        ASSERT_TRUE(next) << what;
        auto requests = nlohmann::json::parse(next->body);
        // A refused body is not kept; a refused POST to a known path is not recorded at all.
        bool recorded = c.status != 413 || std::string(c.path) == "/unknown";
        ASSERT_EQ(requests.size(), recorded ? 1u : 0u) << what;
        if (recorded) {
            EXPECT_EQ(requests[0]["path"], c.path) << what;
            // body_size is 0 for a refused body, even when the entry itself is recorded.
            EXPECT_EQ(requests[0]["body_size"], c.status == 413 ? 0 : c.size) << what;
        }
    }
    // Of all the rows only the small form was complete, so the refused and the filler bodies
    // stored nothing.
    EXPECT_EQ(GetJson("/dev/state")["likes"].size(), 1u);
}

TEST_F(DevServerTest, RequestLogCutsLongBodiesAndDropsTheOldestEntries)
{
    StartServer();
    constexpr size_t kKeptBody = 64 * 1024;
    const std::string comment(200 * 1024, 'c');
    ASSERT_EQ(PostJson("/api/ar/like", {{"device_id", "d1"}, {"ar_id", "1"}, {"comment", comment}})["status"], "200");
    auto requests = GetJson("/dev/requests");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["body"].get<std::string>().size(), kKeptBody);
    // body_size is the length received, names and separators included, so it is larger than the
    // comment alone, although only 64 KiB of the body are kept.
    EXPECT_GT(requests[0]["body_size"], comment.size());
    // A body that was cut is logged without fields.
    EXPECT_TRUE(requests[0]["fields"].empty());
    // The handler still had the whole body.
    EXPECT_EQ(GetJson("/dev/state")["likes"][0]["comment"], comment);

    // Bodies kept whole, with their fields, until the log holds more than 8 MiB.
    constexpr int kPosts = 80;
    for (int i = 0; i < kPosts; ++i) {
        std::string body = "n=" + std::to_string(i) + "&x=";
        // Fills each body to exactly 65,536 bytes, the longest that is kept whole: "n=0&x=" has 6
        // characters, so 65,530 more follow.
        body += std::string(kKeptBody - body.size(), 'x');
        ASSERT_TRUE(Client().Post("/unknown", body, "application/x-www-form-urlencoded")) << i;
    }
    requests = GetJson("/dev/requests");
    ASSERT_FALSE(requests.empty());
    // Counted as below, an entry holds its body plus its field values, 65,536 + 65,531 = 131,067
    // bytes. At most 64 of those fit in 8 MiB, so 80 posts have to push some out.
    EXPECT_LT(requests.size(), static_cast<size_t>(kPosts));
    // The newest entry must be there, with "79" as its first field, which shows that entries are
    // dropped from the old end.
    EXPECT_EQ(requests.back()["fields"][0][1], std::to_string(kPosts - 1));
    // Adds up the bodies and the decoded values, since the log keeps both and the limit has to
    // cover them together.
    size_t held = 0;
    for (const auto& request : requests) {
        held += request["body"].get<std::string>().size();
        for (const auto& field : request["fields"])
            held += field[1].get<std::string>().size();
    }
    EXPECT_LE(held, 8u * 1024 * 1024);
}

TEST_F(DevServerTest, ConfiguredPostOverridesABuiltInRoute)
{
    auto args = DefaultArgs();
    // The text after the first "=" is the reply, so the JSON can be given on the command line as
    // it is.
    args.insert(args.end(), {"--post", R"(/api/ar/devices={"status":"500","message":"server busy"})"});
    StartServer(args);
    EXPECT_EQ(PostJson("/api/ar/devices", kRegistration)["message"], "server busy");
}

// A download whose client stops reading after the first chunk, so that the server's worker is held
// in a write until the download is released.
class StalledDownload {
public:
    // The request runs on its own thread. Its callback blocks on the first chunk, so the client
    // stops reading, the socket buffers fill and the server cannot go on writing.
    StalledDownload(httplib::Client client, std::string target)
        : released_(release_.get_future().share()), thread_([this, client = std::move(client), target]() mutable {
              bool first = true;
              client.Get(target, [&](const char*, size_t) {
                  if (first) {
                      first = false;
                      // Set before the promise, so WaitStarted sees it as true once it has been
                      // woken.
                      stalled_ = true;
                      started_.set_value();
                      // The limit ends the stall even if nobody releases it, so a failed test
                      // cannot hang here for good.
                      released_.wait_for(std::chrono::seconds(10));
                  }
                  return true;
              });
              // The request ended without a single chunk. Fulfilling the promise here wakes
              // WaitStarted at once, and with stalled_ still false it returns false.
              if (first)
                  started_.set_value();
          })
    {
    }
    StalledDownload(const StalledDownload&) = delete;
    StalledDownload& operator=(const StalledDownload&) = delete;
    ~StalledDownload()
    {
        // Released before the join, which would otherwise wait until the callback's ten seconds
        // are over.
        Release();
        thread_.join();
    }

    // True once the download has received its first chunk and stalls.
    bool WaitStarted()
    {
        // A promise hands out its future only once, so this may be called only once per object.
        return started_.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready && stalled_;
    }
    void Release()
    {
        // Setting a promise twice throws, so the flag lets an explicit release be followed by the
        // one in the destructor.
        if (!releasedOnce_) {
            releasedOnce_ = true;
            release_.set_value();
        }
    }

private:
    std::promise<void> started_;
    std::promise<void> release_;
    std::shared_future<void> released_;
    bool releasedOnce_ = false;
    std::atomic<bool> stalled_{false};
    // Declared last so that the promises, the future and the flag exist before the thread starts
    // to use them. Members are initialised in the order of their declaration.
    std::thread thread_;
};

class DevServerBigFileTest : public DevServerTest {
protected:
    // Large enough that a stalled download fills the socket buffers and holds a worker in a write.
    static constexpr std::uintmax_t kSize = 64u * 1024 * 1024;

    // The base creates the folder, then the big file is put in place and the server started, so
    // these tests must not call StartServer themselves.
    void SetUp() override
    {
        DevServerTest::SetUp();
        fs::path big = dir_ / "content" / "big.bundle3d";
        WriteFile(big, "");
        // Extends the empty file to 64 MiB of zeros without the test writing them out.
        fs::resize_file(big, kSize);
        StartServer();
    }
};

TEST_F(DevServerBigFileTest, ServesAnotherRequestWhileADownloadIsStalled)
{
    StalledDownload download(Client(), "/content/big.bundle3d");
    ASSERT_TRUE(download.WaitStarted());
    // The stall lasts up to ten seconds and this client gives up after five, so a server that
    // handled one request at a time would fail here.
    auto other = Client().Get("/dev/state");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    // The size of a big file is reported without sending it.
    auto head = Client().Head("/content/big.bundle3d");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(kSize));
}

TEST_F(DevServerBigFileTest, SigtermDuringAStalledDownloadStillExitsWith0)
{
    StalledDownload download(Client(), "/content/big.bundle3d");
    ASSERT_TRUE(download.WaitStarted());
    // The client reads on only when its ten seconds are over or the scope ends, so the server has
    // to deal with the transfer it is blocked in.
    EXPECT_EQ(server_->Stop(), 0);
    // Dropped so that TearDown does not signal a process that has already been collected.
    server_.reset();
}

TEST_F(DevServerTest, SigtermStopsTheServerWithExitCode0EvenWithAnOpenConnection)
{
    StartServer();
    auto client = Client();
    client.set_keep_alive(true);
    // This request opens the connection, and keep-alive leaves it open and idle while the server
    // is stopped.
    ASSERT_TRUE(client.Get("/dev/state"));
    auto begin = Clock::now();
    EXPECT_EQ(server_->Stop(), 0);
    // Tighter than the ten seconds Stop allows, so a server that waits for the idle connection to
    // time out can fail here while still exiting with 0.
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(5));
    server_.reset();
    // With the process gone, neither the kept connection nor a new one gets an answer.
    EXPECT_FALSE(client.Get("/dev/state"));
}

// Connections that never complete their headers: every other one sends nothing at all, the rest the
// start of a request line. They stay open until the object is destroyed.
class SlowClients {
public:
    // Opens the connections one after another to the loopback address. One that fails is closed
    // and skipped, so compare Connected() with the count before relying on the number.
    SlowClients(int port, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                if (fd >= 0)
                    close(fd);
                continue;
            }
            constexpr std::string_view start = "GET /dev/state HTTP/1.1\r\nHost: 127.0";
            // The odd ones send a request that stops in the middle of its Host line, so the server
            // keeps waiting for the rest. MSG_NOSIGNAL keeps a connection the server has already
            // closed from ending the test process with SIGPIPE.
            if (i % 2 == 1)
                send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            fds_.push_back(fd);
        }
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;
    ~SlowClients()
    {
        for (int fd : fds_)
            close(fd);
    }

    size_t Connected() const { return fds_.size(); }

private:
    std::vector<int> fds_;
};

// More than the threads of the library's own pool, whatever the machine.
size_t SlowClientCount()
{
    // With 4 hardware threads this is 16 and with 32 it is 40. hardware_concurrency may report 0,
    // and the result is then 16 as well.
    return std::max(16u, std::thread::hardware_concurrency() + 8);
}

TEST_F(DevServerTest, RequestsAreAnsweredWhileSlowClientsHoldConnections)
{
    StartServer();
    SlowClients slow(server_->Port(), SlowClientCount());
    ASSERT_EQ(slow.Connected(), SlowClientCount());
    auto client = Client();
    // Shorter than the server waits for a silent or stalled client, so a request that queues behind
    // them fails.
    client.set_connection_timeout(std::chrono::milliseconds(1500));
    client.set_read_timeout(std::chrono::milliseconds(1500));
    // Without keep-alive each request opens a new connection, so the server has to accept and
    // answer three times behind the slow ones.
    for (int i = 0; i < 3; ++i) {
        auto result = client.Get("/dev/state");
        ASSERT_TRUE(result) << i;
        EXPECT_EQ(result->status, 200);
    }
}

TEST_F(DevServerTest, SigtermEndsTheServerAtOnceWhileSlowClientsAreConnected)
{
    StartServer();
    SlowClients slow(server_->Port(), SlowClientCount());
    ASSERT_EQ(slow.Connected(), SlowClientCount());
    // Answered only once the server has accepted the slow connections made before it.
    ASSERT_TRUE(Client().Get("/dev/state"));
    // Adds an idle connection that has already been served, so the stop has to deal with silent,
    // half-sent and kept-alive connections at once.
    auto kept = Client();
    kept.set_keep_alive(true);
    ASSERT_TRUE(kept.Get("/dev/state"));

    auto begin = Clock::now();
    EXPECT_EQ(server_->Stop(), 0);
    // A server that waited for the slow clients to time out before it ended would go past this
    // limit.
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(2));
    server_.reset();
}

TEST_F(DevServerTest, SigintRightAfterStartStopsTheServerWithExitCode0)
{
    // The signal comes right after the port line, before any request, as from a script that only
    // checks that the server starts; the server may not have begun its listening loop yet.
    StartServer();
    // Stop still expects a normal exit: a process ended by the signal itself would give -1 and not
    // 0.
    EXPECT_EQ(server_->Stop(SIGINT), 0);
    server_.reset();
}

TEST_F(DevServerTest, DatabaseKeepsItsDataAcrossRestarts)
{
    StartServer();
    ASSERT_EQ(PostJson("/api/ar/devices", kRegistration)["status"], "200");
    ASSERT_EQ(PostJson("/api/ar/like", {{"device_id", "device-1"}, {"ar_id", "15"}})["message"], "Success");
    ASSERT_EQ(PostText("/drumelka/pages/con_base.php", {{"action", "count_marker"}, {"marker_name", "cube"}}), "1|1");
    // The clean stop comes before the restart, as the new process opens the same database file.
    ASSERT_EQ(server_->Stop(), 0);

    // The same arguments with port 0 may give another port; the helpers ask server_ for it on each
    // call.
    StartServer();
    auto state = GetJson("/dev/state");
    ASSERT_EQ(state["registrations"].size(), 1u);
    EXPECT_EQ(state["registrations"][0]["name"], "Somchai");
    ASSERT_EQ(state["likes"].size(), 1u);
    EXPECT_EQ(state["likes"][0]["ar_id"], "15");
    // The count goes on from the stored 1, so the views were read back and not merely listed.
    EXPECT_EQ(PostText("/drumelka/pages/con_base.php", {{"action", "count_marker"}, {"marker_name", "cube"}}), "1|2");
}

TEST_F(DevServerTest, PortInUseIsAnErrorNotASharedPort)
{
    StartServer();
    // The second process runs while the first still holds the port. Run waits for it to end, and
    // one that started to serve would be killed after the time limit and give -1.
    auto [code, output] = ServerProcess::Run({"--port", std::to_string(server_->Port())}, StderrFile());
    EXPECT_EQ(code, 1) << output;
}

TEST_F(DevServerTest, CommandLineIsCheckedAndDocumented)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // 0 is for help, 2 for a command line that is wrong in itself, and 1 for a correct one that
    // cannot be carried out, such as a folder that does not exist. Giving one path both a text and
    // a file counts as wrong usage.
    const Case cases[] = {
        {{"--help"}, 0},
        {{}, 2},
        {{"--port"}, 2},
        {{"--port", "seventy"}, 2},
        {{"--port", "70000"}, 2},
        {{"--port", "0", "--bogus"}, 2},
        {{"--port", "0", "--post", "no-slash=x"}, 2},
        {{"--port", "0", "--post", "/a=x", "--post-file", "/a=f"}, 2},
        {{"--port", "0", "--static", "/c=" + (dir_ / "does-not-exist").string()}, 1},
    };
    for (const auto& c : cases) {
        auto [code, output] = ServerProcess::Run(c.args, StderrFile());
        std::string shown;
        for (const auto& arg : c.args)
            shown += arg + " ";
        EXPECT_EQ(code, c.exitCode) << shown;
        if (c.exitCode == 0) {
            // The blank after "--static" and "--post" keeps them from being found inside
            // "--static-nolength" and "--post-file", so each option needs its own entry in the
            // help text.
            for (const char* option : {"--port", "--db", "--static ", "--static-nolength", "--post ", "--post-file"})
                EXPECT_NE(output.find(option), std::string::npos) << option;
        }
    }
}

} // namespace
