#include "devserver/DevServer.hpp"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "devserver/ConnectionPool.hpp"

namespace devserver {

namespace {

constexpr const char* kRegistrationPath = "/api/ar/devices";
constexpr const char* kLikePath = "/api/ar/like";
constexpr const char* kCounterPath = "/drumelka/pages/con_base.php";
constexpr const char* kRequestsPath = "/dev/requests";
constexpr const char* kStatePath = "/dev/state";
// Where the pre-routing sends requests with a body that no POST route takes, so that their bodies are
// read by the counting reader too; the original path is taken again from the request target. No
// configured path can be this one, as they all start with "/", and a request that names it has no
// route either.
constexpr const char* kUnroutedPath = "unrouted request";

// Forms are small; a runaway upload should not fill the memory.
constexpr size_t kMaxBodyBytes = 1 << 20;
// Far above the connections a demo or a test opens, low enough that a flood of them cannot exhaust
// the process.
constexpr size_t kMaxConnectionThreads = 256;
// How long a client may leave the server waiting for each part of its request line, headers or body.
constexpr time_t kReadTimeoutSeconds = 3;

// The library routes by regular expression; our paths are matched literally.
std::string LiteralPattern(const std::string& path)
{
    static constexpr std::string_view kSpecial = R"(\^$.|?*+()[]{})";
    std::string pattern;
    for (char c : path) {
        if (kSpecial.find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Logged texts and stored values may hold any bytes; invalid UTF-8 is shown as U+FFFD rather than
// failing the whole reply.
std::string Dump(const nlohmann::ordered_json& json)
{
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void ReplyStatus(httplib::Response& response, const std::string& status, const std::string& message)
{
    nlohmann::ordered_json reply{{"status", status}, {"message", message}};
    response.set_content(reply.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
        "application/json");
}

bool HasBody(const httplib::Request& request)
{
    return request.has_header("Transfer-Encoding")
        || (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
}

// NOTE: the library hands its handlers a const view of the request it owns, and after the pre-routing
// handler returns it routes by the request's `path` and answers the byte ranges in its `ranges`. The
// pre-routing handler adjusts those two, and only there.
httplib::Request& Adjustable(const httplib::Request& request)
{
    return const_cast<httplib::Request&>(request);
}

// Ends every connection accepted on `port`, so that workers waiting on idle or slow clients return at
// once. The library keeps no list of its connections, so they are found among the process's
// descriptors: the sockets whose local port is the server's and that have a peer.
void ShutDownConnections(int port)
{
    std::error_code error;
    std::filesystem::directory_iterator entry("/proc/self/fd", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        int fd = std::atoi(entry->path().filename().c_str());
        sockaddr_in address{};
        socklen_t size = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET
            || ntohs(address.sin_port) != port)
            continue;
        size = sizeof address;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            shutdown(fd, SHUT_RDWR);
    }
}

} // namespace

engine::Result<std::unique_ptr<DevServer>> DevServer::Create(const Options& options, Store& store)
{
    std::vector<StaticMount> mounts;
    for (const auto& option : options.statics) {
        auto mount = MakeStaticMount(option);
        if (!mount)
            return mount.error();
        mounts.push_back(std::move(*mount));
    }
    std::unique_ptr<DevServer> server(new DevServer(store, std::move(mounts), options.posts));
    auto routed = server->SetUpRoutes();
    if (!routed)
        return routed.error();
    return server;
}

DevServer::DevServer(Store& store, std::vector<StaticMount> mounts, std::vector<PostOption> posts)
    : store_(store), mounts_(std::move(mounts)), posts_(std::move(posts))
{
}

engine::Result<void> DevServer::SetUpRoutes()
{
    // Idle kept-alive connections hold a worker until they time out; a stop shuts them down.
    server_.set_keep_alive_timeout(2);
    server_.set_read_timeout(kReadTimeoutSeconds);
    server_.new_task_queue = [] { return new ConnectionPool(kMaxConnectionThreads); };
    // The library's default sets SO_REUSEPORT, which lets a second server bind the same port and take
    // half of the connections. SO_REUSEADDR alone still allows a restart on a port left in TIME_WAIT.
    server_.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = sock;
    });
    // The library refuses a longer Content-Length before reading the body; chunked bodies are counted
    // by ReadBody.
    server_.set_payload_max_length(kMaxBodyBytes);

    server_.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) { return PreRoute(request, response); });

    // Configured answers go in first, so that they override a built-in route of the same path.
    for (const auto& post : posts_) {
        postRoutes_.try_emplace(post.path,
            [this, &post](const httplib::Request& request, const std::string& body, httplib::Response& response) {
                Record(request, body);
                AnswerConfigured(post, response);
            });
    }
    postRoutes_.try_emplace(kRegistrationPath,
        [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
            HandleRegistration(request, body, response);
        });
    postRoutes_.try_emplace(kLikePath,
        [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
            HandleLike(request, body, response);
        });
    postRoutes_.try_emplace(kCounterPath,
        [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
            HandleCounter(request, body, response);
        });
    for (const auto& [path, handler] : postRoutes_) {
        try {
            server_.Post(LiteralPattern(path),
                [this, &handler](const httplib::Request& request, httplib::Response& response,
                    const httplib::ContentReader& reader) {
                    if (auto body = ReadBody(reader, response))
                        handler(request, *body, response);
                });
        } catch (const std::regex_error& error) {
            return engine::MakeError("cannot route POST '" + path + "': " + error.what());
        }
    }
    // A POST to a path we do not know gets a 404; it is still recorded, so a client test sees where
    // its request went. Other methods with a body have no routes at all.
    auto unrouted = [this](const httplib::Request& request, httplib::Response& response,
                        const httplib::ContentReader& reader) {
        auto body = ReadBody(reader, response);
        if (request.method == "POST") {
            std::string path = httplib::detail::decode_url(request.target.substr(0, request.target.find('?')), false);
            Record(request, path, body ? *body : std::string());
        }
        if (body)
            response.status = 404;
    };
    std::string pattern = LiteralPattern(kUnroutedPath);
    server_.Post(pattern, unrouted);
    server_.Put(pattern, unrouted);
    server_.Patch(pattern, unrouted);
    server_.Delete(pattern, unrouted);

    server_.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::fprintf(stderr, "%s %s -> %d\n", request.method.c_str(), request.target.c_str(), response.status);
    });
    return {};
}

httplib::Server::HandlerResponse DevServer::PreRoute(const httplib::Request& request, httplib::Response& response)
{
    using httplib::Server;
    bool get = request.method == "GET" || request.method == "HEAD";
    // NOTE: a request with a body is left to the library, which reads the body before it answers;
    // answering here would leave the body in the connection to be read as the next request.
    if (HasBody(request)) {
        // The library would read the body of this preface method whole, with no route to count it.
        if (request.method == "PRI") {
            response.status = 400;
            return Server::HandlerResponse::Handled;
        }
        if (request.method != "POST" || !postRoutes_.contains(request.path))
            Adjustable(request).path = kUnroutedPath;
        return Server::HandlerResponse::Unhandled;
    }
    // The library would wait for the body of a POST that announces no length until its read times
    // out; without Content-Length and Transfer-Encoding there is none, so such a POST is answered here.
    if (request.method == "POST") {
        Route(request, {}, response);
        return Server::HandlerResponse::Handled;
    }
    if (!get && request.method != "DELETE")
        return Server::HandlerResponse::Unhandled;

    if (request.path == kRequestsPath) {
        if (get) {
            response.set_content(Dump(log_.ToJson()), "application/json");
        } else {
            log_.Clear();
            response.status = 204;
        }
        return Server::HandlerResponse::Handled;
    }
    if (request.path == kStatePath && get) {
        auto state = store_.State();
        if (state)
            response.set_content(Dump(*state), "application/json");
        else {
            response.status = 500;
            response.set_content(state.error().message + "\n", "text/plain");
        }
        return Server::HandlerResponse::Handled;
    }
    if (!get)
        return Server::HandlerResponse::Unhandled;

    Record(request, {});
    ServeStatic(request, response);
    return Server::HandlerResponse::Handled;
}

void DevServer::Route(const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    auto route = postRoutes_.find(request.path);
    if (route != postRoutes_.end())
        return route->second(request, body, response);
    Record(request, body);
    response.status = 404;
}

std::optional<std::string> DevServer::ReadBody(const httplib::ContentReader& reader, httplib::Response& response)
{
    // Bytes past the limit are counted and dropped, and the rest of the body is still read, so that
    // the 413 is answered on a connection that is ready for the client's next request.
    std::string body;
    size_t received = 0;
    bool read = reader([&](const char* data, size_t size) {
        received += size;
        if (received <= kMaxBodyBytes)
            body.append(data, size);
        return true;
    });
    if (received > kMaxBodyBytes || response.status == 413) {
        response.status = 413;
        return std::nullopt;
    }
    if (!read) {
        response.status = 400;
        return std::nullopt;
    }
    return body;
}

void DevServer::ServeStatic(const httplib::Request& request, httplib::Response& response)
{
    auto lookup = LookUpStatic(mounts_, request.path);
    switch (lookup.kind) {
    case StaticLookup::Kind::Found:
        if (ServeFile(lookup.file, lookup.mount->mode, stopping_, Adjustable(request).ranges, response))
            return;
        response.status = 404;
        return;
    case StaticLookup::Kind::BadRequest:
        response.status = 400;
        return;
    case StaticLookup::Kind::NotFound:
    case StaticLookup::Kind::NotMine:
        response.status = 404;
        return;
    }
}

void DevServer::AnswerConfigured(const PostOption& post, httplib::Response& response)
{
    if (post.source == AnswerSource::Text) {
        response.set_content(post.value, "text/plain");
        return;
    }
    // Read at each request, so that a demo can change the answer between runs of the app.
    std::ifstream file(post.value, std::ios::binary);
    std::ostringstream content;
    if (file)
        content << file.rdbuf();
    if (!file || file.bad()) {
        response.status = 500;
        response.set_content("cannot read '" + post.value + "'\n", "text/plain");
        return;
    }
    response.set_content(content.str(), "text/plain");
}

void DevServer::HandleRegistration(const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    FormFields fields = Record(request, body);
    Registration registration{
        FieldValue(fields, "device_id"),
        FieldValue(fields, "name"),
        FieldValue(fields, "user_type"),
        FieldValue(fields, "school_name"),
        FieldValue(fields, "grade"),
        FieldValue(fields, "latitude"),
        FieldValue(fields, "longitude"),
        FieldValue(fields, "devicesar"),
        FieldValue(fields, "ar_applicationname"),
    };
    if (!IsFormContentType(request.get_header_value("Content-Type")))
        return ReplyStatus(response, "400", "expected an application/x-www-form-urlencoded form");
    if (registration.deviceId.empty())
        return ReplyStatus(response, "400", "device_id is missing");
    if (registration.name.empty())
        return ReplyStatus(response, "400", "name is missing");
    auto saved = store_.SaveRegistration(registration);
    if (!saved)
        return ReplyStatus(response, "500", saved.error().message);
    ReplyStatus(response, "200", "Success");
}

void DevServer::HandleLike(const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    FormFields fields = Record(request, body);
    Like like{FieldValue(fields, "device_id"), FieldValue(fields, "ar_id"), FieldValue(fields, "ar_applicationname"),
        FieldValue(fields, "comment")};
    if (!IsFormContentType(request.get_header_value("Content-Type")))
        return ReplyStatus(response, "400", "expected an application/x-www-form-urlencoded form");
    if (like.deviceId.empty())
        return ReplyStatus(response, "400", "device_id is missing");
    if (like.arId.empty())
        return ReplyStatus(response, "400", "ar_id is missing");
    auto saved = store_.AddLike(like);
    if (!saved)
        return ReplyStatus(response, "500", saved.error().message);
    ReplyStatus(response, "200", "Success");
}

void DevServer::HandleCounter(const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    FormFields fields = Record(request, body);
    std::string action = FieldValue(fields, "action");
    std::string marker = FieldValue(fields, "marker_name");
    auto reply = [&response](const std::string& text) { response.set_content(text, "text/plain"); };

    if (action != "count_marker" && action != "view_marker")
        return reply("0|unknown action");
    if (marker.empty())
        return reply("0|missing marker_name");
    auto count = action == "count_marker" ? store_.CountView(marker) : store_.ViewCount(marker);
    if (!count)
        return reply("0|" + count.error().message);
    reply("1|" + std::to_string(*count));
}

FormFields DevServer::Record(const httplib::Request& request, const std::string& body)
{
    return Record(request, request.path, body);
}

FormFields DevServer::Record(const httplib::Request& request, const std::string& path, const std::string& body)
{
    LoggedRequest logged{request.method, path, request.target, request.get_header_value("Content-Type"), body, {}};
    if (IsFormContentType(logged.contentType))
        logged.fields = ParseForm(body);
    FormFields fields = logged.fields;
    log_.Record(std::move(logged));
    return fields;
}

engine::Result<int> DevServer::Bind(int port)
{
    auto bound = BindSocket(port);
    // The library listens with a backlog of 5, so a burst of connections (many slow clients at once)
    // has the kernel drop handshakes, and each client caught in that waits a second for its retry.
    if (bound)
        ::listen(listenSocket_, SOMAXCONN);
    return bound;
}

engine::Result<int> DevServer::BindSocket(int port)
{
    const char* host = "127.0.0.1";
    if (port == 0) {
        int bound = server_.bind_to_any_port(host);
        if (bound < 0)
            return engine::MakeError("cannot bind to any port on 127.0.0.1");
        port_ = bound;
        return bound;
    }
    if (!server_.bind_to_port(host, port))
        return engine::MakeError("cannot bind to 127.0.0.1:" + std::to_string(port));
    port_ = port;
    return port;
}

engine::Result<void> DevServer::Run()
{
    bool listened = server_.listen_after_bind();
    runEnded_ = true;
    if (!listened && !stopping_)
        return engine::MakeError("the server stopped listening");
    return {};
}

void DevServer::Stop()
{
    stopping_ = true;
    // NOTE: the library ignores a stop that comes before its listening loop has begun, and a stop
    // signal may arrive right after the port line is printed, before Run's thread got that far.
    while (!server_.is_running() && !runEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    // The listening socket is closed now, so no connection is accepted after this sweep; connections
    // still queued end as soon as a worker takes them.
    ShutDownConnections(port_);
}

} // namespace devserver
