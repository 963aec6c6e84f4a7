// Test support for the server services: a real HTTP server on 127.0.0.1 that records every POST as
// it arrived (fields decoded in the order of the body) and answers with a reply the test sets, or
// holds its answer until the test releases it. A GET is answered from the same replies. Also a port where nothing listens, and a fixture
// that resets the app statics the services share across tests.
#pragma once

#include "app/SceneManager.hpp"
#include "platform/net/net.hpp"
#include "services/LikeSystem.hpp"
#include "services/PollSystem.hpp"
#include "platform/core/object_path.hpp"
#include "tests/support/AppFixture.hpp"
#include "tests/support/AppStatics.hpp"
#include "tests/support/LocalServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace service_tests {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Decodes one form component as a server does: "+" is a space, "%XX" a byte.
inline std::string FormDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline Fields ParseFormBody(const std::string& body)
{
    Fields fields;
    if (body.empty())
        return fields;
    size_t start = 0;
    for (;;) {
        size_t end = body.find('&', start);
        std::string pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = pair.find('=');
        fields.emplace_back(FormDecode(pair.substr(0, eq)),
                            eq == std::string::npos ? std::string() : FormDecode(pair.substr(eq + 1)));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

struct Received {
    std::string path;
    std::string contentType;
    std::string body;
    Fields fields;         // decoded by us, in body order
    size_t serverParams{}; // how many fields the server library itself decoded
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class ServiceServer {
public:
    ServiceServer()
    {
        // One request per connection: a connection the client keeps open would hold a server worker
        // until its idle time-out and slow down every stop.
        server.http.set_keep_alive_max_count(1);
        server.http.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            received_.push_back(Received{request.path, request.get_header_value("Content-Type"), request.body,
                                         ParseFormBody(request.body), request.params.size()});
            changed_.notify_all();
            // A held reply waits for the test (bounded, so a failing test cannot hang the server).
            changed_.wait_for(lock, std::chrono::seconds(15), [this] { return !hold_; });
            Reply reply = replies_.count(request.path) ? replies_[request.path] : Reply{404, "", "text/plain"};
            response.status = reply.status;
            response.set_content(reply.body, reply.contentType);
        });
        server.http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            Reply reply = replies_.count(request.path) ? replies_[request.path] : Reply{404, "", "text/plain"};
            response.status = reply.status;
            response.set_content(reply.body, reply.contentType);
        });
        server.Start();
    }
    ~ServiceServer()
    {
        Release();
        server.Stop();
    }

    void Answer(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void Hold()
    {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        hold_ = false;
        changed_.notify_all();
    }
    std::vector<Received> Requests()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }
    size_t Count()
    {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    std::string Url() const { return server.Url(); }

    testing_support::LocalServer server;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> received_;
    std::map<std::string, Reply> replies_;
    bool hold_ = false;
};

using testing_support::ClosedPort;

inline std::string ClosedUrl() { return "http://127.0.0.1:" + std::to_string(ClosedPort()); }

// The object at `path` from a root of the scene, active or not.
inline engine::GameObject* FindAny(testing_support::AppHarness& app, const std::string& path)
{
    return engine::FindByPath(app.engine->Roots(), path);
}

// Resets what the services keep across scenes (and so across tests in one process).
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ResetAppStatics();
        engine::WebRequests::ResetTimeouts();
    }
    void TearDown() override { engine::WebRequests::ResetTimeouts(); }

    // Steps frames until every request has finished, then one more so the waiting routines resume.
    static bool SettleRequests(testing_support::AppHarness& app, double seconds = 10)
    {
        bool settled = app.RunUntil([] { return engine::WebRequests::Active() == 0; }, seconds);
        app.Frames(1);
        return settled;
    }
};

} // namespace service_tests
