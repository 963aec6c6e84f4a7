// The development server: one HTTP server on 127.0.0.1 that stands in for the app's registration and
// likes host, its marker-view counter host and its content server with the version addresses.
//
// GET and HEAD requests are dispatched by our own code before the library's routing (the inspection
// endpoints first, then the static prefixes), so that no regular expression ever runs over a long path.
// POST requests go to the configured answers first and then to the built-in routes; the library calls
// one literal route per path, which reads the body itself with a running count, so that a body over
// the limit is refused with 413 whether it comes with a length or chunked, without being kept. Every
// request except the inspection ones is recorded before it is answered, so a client that has its reply
// can already read its request back from "/dev/requests".
//
// Slow clients cannot hold up the others or a stop: every connection gets a thread of its own (up to a
// ceiling), a request line or header that stalls times out, and a stop shuts down the connections
// still open.
#pragma once

#include <atomic>
#include <memory>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "devserver/Options.hpp"
#include "devserver/RequestLog.hpp"
#include "devserver/StaticFiles.hpp"
#include "devserver/Store.hpp"
#include "platform/core/result.hpp"

namespace devserver {

class DevServer {
public:
    // Checks the static folders and sets up the routes; the store must outlive the server.
    static engine::Result<std::unique_ptr<DevServer>> Create(const Options& options, Store& store);

    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds to 127.0.0.1; port 0 takes any free port. Returns the bound port.
    engine::Result<int> Bind(int port);
    // Serves until Stop is called, on the calling thread and the library's worker threads.
    engine::Result<void> Run();
    // Safe to call from any thread, also before Run has started listening; makes Run return.
    // Downloads in progress are cut off.
    void Stop();

private:
    DevServer(Store& store, std::vector<StaticMount> mounts, std::vector<PostOption> posts);

    engine::Result<void> SetUpRoutes();
    engine::Result<int> BindSocket(int port);
    httplib::Server::HandlerResponse PreRoute(const httplib::Request& request, httplib::Response& response);
    using PostHandler = std::function<void(const httplib::Request&, const std::string& body, httplib::Response&)>;

    // Answers a POST whose body, if any, has been read.
    void Route(const httplib::Request& request, const std::string& body, httplib::Response& response);
    // Reads a POST body of any transfer encoding; over the limit it answers 413 and returns nothing.
    std::optional<std::string> ReadBody(const httplib::ContentReader& reader, httplib::Response& response);
    void ServeStatic(const httplib::Request& request, httplib::Response& response);
    void AnswerConfigured(const PostOption& post, httplib::Response& response);
    void HandleRegistration(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void HandleLike(const httplib::Request& request, const std::string& body, httplib::Response& response);
    void HandleCounter(const httplib::Request& request, const std::string& body, httplib::Response& response);
    // Records the request under its path and returns its form fields.
    FormFields Record(const httplib::Request& request, const std::string& body);
    FormFields Record(const httplib::Request& request, const std::string& path, const std::string& body);

    Store& store_;
    std::vector<StaticMount> mounts_;
    std::vector<PostOption> posts_;
    std::map<std::string, PostHandler> postRoutes_;
    RequestLog log_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> runEnded_{false};
    int port_ = 0;
    int listenSocket_ = -1;
    httplib::Server server_;
};

} // namespace devserver
