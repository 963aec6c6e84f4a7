#include "devserver/Options.hpp"

#include <charconv>
#include <string_view>

namespace devserver {

std::string Usage()
{
    return R"(usage: vantrel-devserver --port N [--db FILE] [--static PREFIX=DIR]... [--static-nolength PREFIX=DIR]...
                         [--post PATH=TEXT]... [--post-file PATH=FILE]...

A local stand-in for the app's servers: registration and likes, the marker-view counter, the content
server and the version addresses. It listens on 127.0.0.1 only and, once bound, prints one line
"listening on 127.0.0.1:PORT" to standard output. SIGINT or SIGTERM stop it cleanly (exit code 0).

options:
  --port N                    port to listen on; 0 picks any free port
  --db FILE                   SQLite file for registrations, likes and view counts
                              (default: an in-memory database, lost at exit)
  --static PREFIX=DIR         serve the files under DIR at the URL prefix PREFIX (GET and HEAD),
                              with a Content-Length, e.g. --static /content=./content
  --static-nolength PREFIX=DIR
                              the same, sent chunked without a Content-Length
  --post PATH=TEXT            a POST to PATH answers TEXT (200, text/plain)
  --post-file PATH=FILE       a POST to PATH answers FILE's content, read again at each request
  -h, --help                  show this text

PATH and PREFIX are compared with the percent-decoded request path. A configured POST path takes
precedence over the built-in routes below, so a demo can make any of them answer something else.
Each request is logged as one line on standard error. Exit codes: 0 after a stop signal, 1 when the
server cannot start (database, folder, port in use), 2 for a bad command line. Request bodies over
1 MiB are refused with 413, chunked or not; a range past the end of a file is answered 416.

routes:
  POST /api/ar/devices              registration form; JSON {"status","message"}
  POST /api/ar/like                 like form; JSON {"status","message"}
  POST /drumelka/pages/con_base.php marker-view counter; text "1|COUNT" or "0|REASON"
  GET  /dev/requests                JSON of the last 100 requests received on the other paths:
                                    method, path, target, content type, raw body and its size,
                                    form fields in order; a body over 64 KiB is cut and its
                                    fields left out, and the oldest requests are dropped once
                                    the log holds 8 MiB; DELETE /dev/requests clears it
  GET  /dev/state                   JSON of the stored registrations, likes and view counts
)";
}

namespace {

// Splits "KEY=VALUE" at the first "=", so values may contain further "=" signs.
engine::Result<std::pair<std::string, std::string>> SplitAssignment(std::string_view option, std::string_view text)
{
    auto equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return engine::MakeError(std::string(option) + ": expected PATH=VALUE, got '" + std::string(text) + "'");
    std::string key(text.substr(0, equals));
    if (key.front() != '/')
        return engine::MakeError(std::string(option) + ": the path '" + key + "' must start with '/'");
    return std::pair{key, std::string(text.substr(equals + 1))};
}

engine::Result<int> ParsePort(std::string_view text)
{
    int port = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc{} || end != text.data() + text.size() || port < 0 || port > 65535)
        return engine::MakeError("--port: expected a number from 0 to 65535, got '" + std::string(text) + "'");
    return port;
}

} // namespace

engine::Result<Options> ParseOptions(int argc, const char* const* argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "-h" || option == "--help") {
            options.help = true;
            continue;
        }
        bool known = option == "--port" || option == "--db" || option == "--static" || option == "--static-nolength"
            || option == "--post" || option == "--post-file";
        if (!known)
            return engine::MakeError("unknown option '" + std::string(option) + "'");
        if (i + 1 >= argc)
            return engine::MakeError(std::string(option) + ": missing value");
        std::string_view value = argv[++i];

        if (option == "--port") {
            auto port = ParsePort(value);
            if (!port)
                return port.error();
            options.port = *port;
        } else if (option == "--db") {
            if (value.empty())
                return engine::MakeError("--db: empty file name");
            options.dbPath = std::string(value);
        } else if (option == "--static" || option == "--static-nolength") {
            auto assignment = SplitAssignment(option, value);
            if (!assignment)
                return assignment.error();
            if (assignment->second.empty())
                return engine::MakeError(std::string(option) + ": empty folder for '" + assignment->first + "'");
            options.statics.push_back({assignment->first, assignment->second,
                option == "--static" ? LengthMode::Known : LengthMode::Chunked});
        } else {
            auto assignment = SplitAssignment(option, value);
            if (!assignment)
                return assignment.error();
            for (const auto& earlier : options.posts) {
                if (earlier.path == assignment->first)
                    return engine::MakeError(std::string(option) + ": '" + earlier.path + "' is configured twice");
            }
            bool fromFile = option == "--post-file";
            if (fromFile && assignment->second.empty())
                return engine::MakeError("--post-file: empty file name for '" + assignment->first + "'");
            options.posts.push_back({assignment->first, fromFile ? AnswerSource::File : AnswerSource::Text,
                assignment->second});
        }
    }
    if (!options.help && options.port < 0)
        return engine::MakeError("--port is required");
    return options;
}

} // namespace devserver
