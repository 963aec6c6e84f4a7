// Test support for the version checks: a real HTTP server on 127.0.0.1 that answers a POST to any
// path with the text the test set for that path (an empty body when none was set), counts the POSTs
// per path, keeps their bodies, and can hold a path's answer until the test releases it. Also an
// address where nothing listens any more.
#pragma once

#include "tests/support/LocalServer.hpp"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace content_tests {

class ReplyServer {
public:
    ReplyServer()
    {
        // One request per connection: a kept-alive connection would hold the shutdown for seconds.
        server_.http.set_keep_alive_max_count(1);
        server_.http.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            ++counts_[request.path];
            bodies_[request.path].push_back(request.body);
            // Bounded, so that a test that forgets to release cannot hang the server's shutdown.
            released_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_.contains(request.path); });
            response.set_content(replies_[request.path], "text/plain");
        });
        server_.Start();
    }
    ~ReplyServer()
    {
        ReleaseAll();
        server_.Stop();
    }
    ReplyServer(const ReplyServer&) = delete;
    ReplyServer& operator=(const ReplyServer&) = delete;

    void Reply(const std::string& path, const std::string& text)
    {
        std::lock_guard lock(mutex_);
        replies_[path] = text;
    }
    void Hold(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    void Release(const std::string& path)
    {
        {
            std::lock_guard lock(mutex_);
            held_.erase(path);
        }
        released_.notify_all();
    }
    void ReleaseAll()
    {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        released_.notify_all();
    }
    int Count(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return counts_[path];
    }
    std::vector<std::string> Bodies(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return bodies_[path];
    }
    std::string Url(const std::string& path = "") const { return server_.Url(path); }

    // An address on 127.0.0.1 whose port was just closed: a request there gets no reply at all.
    static std::string DeadUrl()
    {
        testing_support::LocalServer gone;
        gone.Start();
        std::string url = gone.Url("/gone");
        gone.Stop();
        return url;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, std::string> replies_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::vector<std::string>> bodies_;
    std::set<std::string> held_;
    testing_support::LocalServer server_;
};

} // namespace content_tests
