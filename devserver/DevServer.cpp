#include "devserver/DevServer.hpp"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace devserver {

namespace {

constexpr const char* kRegistrationPath = "/api/ar/devices";
constexpr const char* kLikePath = "/api/ar/like";
constexpr const char* kCounterPath = "/drumelka/pages/con_base.php";
constexpr const char* kRequestsPath = "/dev/requests";
constexpr const char* kStatePath = "/dev/state";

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
    // Idle kept-alive connections hold a worker until they time out, and a stop waits for the workers.
    server_.set_keep_alive_timeout(2);
    // The library's default sets SO_REUSEPORT, which lets a second server bind the same port and take
    // half of the connections. SO_REUSEADDR alone still allows a restart on a port left in TIME_WAIT.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Forms are small; a runaway upload should not fill the memory.
    server_.set_payload_max_length(1 << 20);

    server_.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) { return PreRoute(request, response); });

    // Configured answers go in first, so that they override a built-in route of the same path.
    for (const auto& post : posts_) {
        postRoutes_.try_emplace(post.path, [this, &post](const httplib::Request& request, httplib::Response& response) {
            Record(request);
            AnswerConfigured(post, response);
        });
    }
    postRoutes_.try_emplace(kRegistrationPath,
        [this](const httplib::Request& request, httplib::Response& response) { HandleRegistration(request, response); });
    postRoutes_.try_emplace(kLikePath,
        [this](const httplib::Request& request, httplib::Response& response) { HandleLike(request, response); });
    postRoutes_.try_emplace(kCounterPath,
        [this](const httplib::Request& request, httplib::Response& response) { HandleCounter(request, response); });
    for (const auto& [path, handler] : postRoutes_) {
        try {
            server_.Post(LiteralPattern(path), handler);
        } catch (const std::regex_error& error) {
            return engine::MakeError("cannot route POST '" + path + "': " + error.what());
        }
    }

    // A POST to a path we do not know gets a 404; it is still recorded, so a client test sees where
    // its request went. This handler runs before the answer is written.
    server_.set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request& request, httplib::Response&) {
            if (request.method == "POST" && !postRoutes_.contains(request.path))
                Record(request);
            return httplib::Server::HandlerResponse::Unhandled;
        }));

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
    if (HasBody(request))
        return Server::HandlerResponse::Unhandled;
    // The library would wait for the body of a POST that announces no length until its read times
    // out; without Content-Length and Transfer-Encoding there is none, so such a POST is answered here.
    if (request.method == "POST") {
        Route(request, response);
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

    Record(request);
    ServeStatic(request, response);
    return Server::HandlerResponse::Handled;
}

void DevServer::Route(const httplib::Request& request, httplib::Response& response)
{
    auto route = postRoutes_.find(request.path);
    if (route != postRoutes_.end())
        return route->second(request, response);
    // Recorded by the error handler, like every POST to an unknown path.
    response.status = 404;
}

void DevServer::ServeStatic(const httplib::Request& request, httplib::Response& response)
{
    auto lookup = LookUpStatic(mounts_, request.path);
    switch (lookup.kind) {
    case StaticLookup::Kind::Found:
        if (ServeFile(lookup.file, lookup.mount->mode, stopping_, response))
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

void DevServer::HandleRegistration(const httplib::Request& request, httplib::Response& response)
{
    FormFields fields = Record(request);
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

void DevServer::HandleLike(const httplib::Request& request, httplib::Response& response)
{
    FormFields fields = Record(request);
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

void DevServer::HandleCounter(const httplib::Request& request, httplib::Response& response)
{
    FormFields fields = Record(request);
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

FormFields DevServer::Record(const httplib::Request& request)
{
    LoggedRequest logged{request.method, request.path, request.target, request.get_header_value("Content-Type"),
        request.body, {}};
    if (IsFormContentType(logged.contentType))
        logged.fields = ParseForm(request.body);
    FormFields fields = logged.fields;
    log_.Record(std::move(logged));
    return fields;
}

engine::Result<int> DevServer::Bind(int port)
{
    const char* host = "127.0.0.1";
    if (port == 0) {
        int bound = server_.bind_to_any_port(host);
        if (bound < 0)
            return engine::MakeError("cannot bind to any port on 127.0.0.1");
        return bound;
    }
    if (!server_.bind_to_port(host, port))
        return engine::MakeError("cannot bind to 127.0.0.1:" + std::to_string(port));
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
}

} // namespace devserver
