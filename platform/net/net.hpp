// Web requests for the app: GET and form POST on one process-wide libcurl multi handle, advanced by
// the engine's `WebRequests::Step()` (`Engine::web()`) once per frame, so that a routine can start a
// request and poll `isDone()` on later frames without ever blocking the frame. The handle stays
// process-wide because a request needs no engine: tools and tests send and pump requests on their
// own (`Pump`, `PumpUntil`). The blocking `HttpClient` serves the one place where
// the app waits on purpose: the size check of the content download reads a file's Content-Length
// from the server's headers and closes the connection without reading the body.
//
// Every transfer has time-outs (connect, no progress, and an overall cap); none can hang forever.
// Certificate and host checks of https stay on (libcurl's defaults).
//
// libcurl is opened at the first request, not at start-up. Where it cannot be, every request fails at
// once as a network error ("libcurl is missing, so ... cannot be requested") and the log says why once.
#pragma once

#include "platform/core/result.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/shared_library.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// libcurl's soname, for opening it ahead of the first request (shared_library.hpp).
extern const LibrarySoname kCurlLibrary;

// Percent-encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) as "%XX" (upper-case
// hex). Used for form names and values, so "&", "=", "+" and spaces can never add or split a field.
std::string PercentEncode(std::string_view bytes);

// Percent-encodes each "/"-separated segment of a URL path as UTF-8 bytes: spaces, non-ASCII bytes,
// control characters and everything that would change the meaning of the URL ("?", "#", "%", and
// characters not allowed in a path such as "<" or "\"") become "%XX"; "/" and the characters a path
// may hold as they are (unreserved, "!$&'()*+,;=", ":" and "@") are kept. Content servers are
// addressed by content and video names that hold spaces and Thai, so every such name passes here.
// Applied to a whole "http://host:port/path" it leaves the scheme and host as they are.
std::string EscapePathSegments(std::string_view text);

// The address libcurl is given for `urlOrPath`: a text starting with "/" is a local file path and
// becomes a "file://" URL with its segments escaped; anything else (http:, https:, file:) passes
// through unchanged.
std::string ToRequestUrl(std::string_view urlOrPath);

// An ordered list of string fields, sent as application/x-www-form-urlencoded UTF-8. Fields keep the
// order they were added in; an empty form is a valid POST with an empty body.
class WWWForm {
public:
    void AddField(std::string name, std::string value);

    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // "name=value&name=value", each name and value through `PercentEncode` (a space is "%20").
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// One request. Create it with `Get` or `Post`, optionally `DownloadToFile`, then `Send`; the shared
// pump advances it and the owner polls it once per frame. Destroying the last reference (or `Abort`)
// takes it off the pump. The pump never owns requests: a request nobody holds any more is cancelled.
class WebRequest {
    struct Private {};

public:
    enum class Method { Get, Post };

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, const WWWForm& form);

    WebRequest(Private, Method method, std::string url, std::string body);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Streams the body into a temporary file beside `path` (same folder, unique name) instead of
    // memory, and renames it onto `path` when the request succeeds, so `path` is replaced whole or
    // not at all. On any failure (network, HTTP status >= 400, a local write error, abort) the
    // temporary file is removed and `path` keeps what it held. `data()` and `text()` stay empty.
    // Only before `Send()`; the folder must exist.
    void DownloadToFile(std::filesystem::path path);

    // Starts the request on the shared pump. A second call does nothing.
    void Send();

    // Cancels a request that has not finished: it becomes done with the network error
    // "Request aborted". Nothing happens to a finished request.
    void Abort();

    bool isDone() const { return done_; }

    // 0..1: bytes received / Content-Length while the length is known, else 0; 1 once done.
    float downloadProgress() const;

    // The reply body decoded as UTF-8; invalid byte sequences read as U+FFFD, as text read by the
    // engine always does. Empty after a network error.
    std::string text() const;

    // The reply body as received (also for an HTTP error status). Empty after a network error and
    // when downloading to a file.
    const std::vector<std::uint8_t>& data() const { return body_; }

    // Empty when the request succeeded; curl's error text for a network failure (for example
    // "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server" or
    // "Couldn't open file /missing"); the status line, such as "HTTP/1.1 404 Not Found", for an
    // HTTP status of 400 or above.
    const std::string& error() const { return error_; }

    // No usable reply at all: the connection, the transfer, a local file or the download file failed.
    bool isNetworkError() const { return networkError_; }
    // A reply with a status of 400 or above; its body is still readable.
    bool isHttpError() const { return httpError_; }
    // The HTTP status of the final reply; 0 when none arrived and for file: URLs.
    long responseCode() const { return responseCode_; }
    // The address as sent, after `ToRequestUrl` (a path reads back as its file: URL).
    const std::string& url() const { return url_; }

private:
    friend class WebRequests;
    struct Transfer;

    void Finish(int curlCode);
    void FailLocally(std::string message);
    void Release();

    Method method_;
    std::string url_;
    std::string postBody_;
    std::filesystem::path downloadPath_;
    std::unique_ptr<Transfer> transfer_;

    bool sent_ = false;
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    long responseCode_ = 0;
    std::string error_;
    std::vector<std::uint8_t> body_;
    std::int64_t received_ = 0;
    std::int64_t contentLength_ = -1;
};

// Waiting on a request inside a routine: `co_await request;` sends it if it was not sent yet and
// resumes the routine in the routine phase of the first frame in which it is done (at once when it
// already is). The routine keeps its own reference; the wait holds none, so stopping the routine
// still drops the request and the pump cancels it.
struct RequestAwaiter {
    WebRequest& request;
    bool await_ready() const
    {
        request.Send();
        return request.isDone();
    }
    void await_suspend(Routine::Handle routine) const
    {
        WaitUntil{[&watched = request] { return watched.isDone(); }}.await_suspend(routine);
    }
    void await_resume() const noexcept {}
};

inline RequestAwaiter operator co_await(const std::shared_ptr<WebRequest>& request) { return {*request}; }

// The shared pump: one libcurl multi handle for the whole process.
class WebRequests {
public:
    // The frame's step, a `Pump` once per frame before the routines that poll requests resume.
    void Step() { Pump(); }

    // Non-blocking: advances every running request and finishes those that ended.
    static void Pump();

    // Requests sent and not yet finished.
    static std::size_t Active();

    // Time-outs for requests sent from now on: `connectSeconds` to connect (default 10),
    // `transferSeconds` without a single byte of progress (default 30), and `totalSeconds` for the
    // whole transfer (default 7200, a backstop for a trickling server). Values below 1 count as 1.
    static void SetTimeouts(int connectSeconds, int transferSeconds, int totalSeconds = 7200);
    static void ResetTimeouts();

    // For tests and tools only (the app never blocks on the network): pumps until `condition` holds
    // or `maxSeconds` have passed, waiting for socket activity between pumps so it does not spin.
    // Returns the condition's last value.
    static bool PumpUntil(const std::function<bool()>& condition, double maxSeconds);
};

// The blocking client of the download's size check.
class HttpClient {
public:
    // Sends a GET for `url` (redirects followed), reads the status and the Content-Length of the
    // final reply, and closes the connection as soon as its headers are complete, without reading
    // the body. -1 when the reply has no length (for example a chunked body). An error for no answer,
    // `connectSeconds` without a connection, `readSeconds` without progress, or a status >= 400.
    static Result<std::int64_t> GetContentLength(const std::string& url, int connectSeconds = 10,
                                                 int readSeconds = 30);
};

} // namespace engine
