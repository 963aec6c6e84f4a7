#include "platform/net/net.hpp"

#include "platform/core/shared_library.hpp"
#include "platform/formats/files.hpp"
#include "platform/formats/utf8.hpp"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace engine {

namespace {

constexpr int kMaxRedirects = 32;
constexpr const char* kProtocols = "http,https,file";
// A redirect may never lead a web address onto the local file system.
constexpr const char* kRedirectProtocols = "http,https";
constexpr long kReceiveBufferBytes = 512 * 1024;
constexpr size_t kFileBufferBytes = 1024 * 1024;
constexpr size_t kWriteBackBytes = 8 * 1024 * 1024;
constexpr const char* kUserAgent = "vantrel";

struct Timeouts {
    int connectSeconds = 10;
    int transferSeconds = 30;
    int totalSeconds = 7200;
};

// libcurl and the thirty-odd libraries it needs (TLS, HTTP/2, IDN, LDAP, Kerberos and more) would
// be mapped at every start-up, also of a run that never makes a web request. It is loaded by its
// soname at the first request, and every call goes through this table. The soname's number is the
// library's interface version, which has stayed 4 through every curl release since 7.16, unlike the
// release number in the headers.
#define VANTREL_CURL_CALLS(X) \
    X(curl, curl_easy_cleanup) \
    X(curl, curl_easy_getinfo) \
    X(curl, curl_easy_init) \
    X(curl, curl_easy_perform) \
    X(curl, curl_easy_setopt) \
    X(curl, curl_easy_strerror) \
    X(curl, curl_global_init) \
    X(curl, curl_multi_add_handle) \
    X(curl, curl_multi_info_read) \
    X(curl, curl_multi_init) \
    X(curl, curl_multi_perform) \
    X(curl, curl_multi_poll) \
    X(curl, curl_multi_remove_handle) \
    X(curl, curl_slist_append) \
    X(curl, curl_slist_free_all)

VANTREL_LIBRARY_CALLS(Curl, VANTREL_CURL_CALLS);

} // namespace

const LibrarySoname kCurlLibrary{"curl", "libcurl.so.4"};

namespace {

// The calls, once libcurl is loaded; none before (no transfer exists then).
const Curl* curl = nullptr;

// Loads libcurl if need be and points `curl` at it; false when it is missing, and every request then
// fails as a network error.
bool UseCurl()
{
    curl = LoadLibraryCalls<Curl>({kCurlLibrary}, {"Net: libcurl", "web requests fail"},
                                  [](const Curl& calls) { calls.curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl != nullptr;
}

// The error of a request made while libcurl is missing.
std::string NoCurlText(std::string_view url)
{
    return "libcurl is missing, so " + std::string(url) + " cannot be requested";
}

// The process-wide multi handle. It is created at the first request and intentionally never
// destroyed: a request held by a static of some other file may be released after any static of this
// one. Until then the pump holds only the time-outs, so that a frame with no request needs no libcurl.
struct Pump {
    CURLM* multi = nullptr;
    std::size_t active = 0;
    Timeouts timeouts;

    static Pump& Instance()
    {
        static Pump* pump = new Pump();
        return *pump;
    }
};

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~';
}

bool IsKeptInPath(unsigned char c)
{
    return IsUnreserved(c) || std::strchr("!$&'()*+,;=:@", c) != nullptr;
}

void AppendEscaped(std::string& out, unsigned char c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

std::string_view TrimLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

const char* ReasonPhrase(long status)
{
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return nullptr;
    }
}

// "HTTP/1.1 404 Not Found" as the server sent it. HTTP/2 replies carry no reason phrase, so a known
// one is added to keep the text readable in the log.
std::string HttpStatusText(std::string_view statusLine, long status)
{
    std::string text(TrimLine(statusLine));
    if (text.empty())
        text = "HTTP " + std::to_string(status);
    const auto spaces = std::count(text.begin(), text.end(), ' ');
    if (spaces < 2) {
        if (const char* reason = ReasonPhrase(status))
            text += std::string(" ") + reason;
    }
    return text;
}

void SetCommonOptions(CURL* easy, char* errorBuffer)
{
    curl->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl->curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
    curl->curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    // A large receive buffer lets one pump of a frame take in more of a fast download.
    curl->curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
}

void SetTimeoutOptions(CURL* easy, int connectSeconds, int transferSeconds, int totalSeconds)
{
    curl->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(connectSeconds));
    // "No progress": less than one byte per second for transferSeconds ends the transfer.
    curl->curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(transferSeconds));
    curl->curl_easy_setopt(easy, CURLOPT_TIMEOUT, long(totalSeconds));
}

std::string CurlErrorText(const char* errorBuffer, CURLcode code)
{
    if (errorBuffer[0] != '\0')
        return std::string(TrimLine(errorBuffer));
    return curl->curl_easy_strerror(code);
}

// The file a download streams into. Writes go through a buffer of its own, so that the small pieces
// a slow connection hands over become few large writes; a piece of at least half the buffer is
// written as it comes, sparing a copy of every byte of a fast download. Every few MiB the kernel is
// asked to start writing what it holds to the disk without waiting for it, so that the fsync before
// the rename only waits for the last stretch instead of the whole file.
class DownloadFile {
public:
    DownloadFile() = default;
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Creates `path`, which must not exist yet. False with errno set.
    bool Create(const std::filesystem::path& path)
    {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return false;
        buffer_ = std::make_unique_for_overwrite<char[]>(kFileBufferBytes);
        return true;
    }

    bool isOpen() const { return fd_ >= 0; }

    // False with errno set.
    bool Write(const char* data, std::size_t n)
    {
        if (used_ + n > kFileBufferBytes && !Flush())
            return false;
        if (n >= kFileBufferBytes / 2) {
            if (!WriteAll(data, n))
                return false;
        } else {
            std::memcpy(buffer_.get() + used_, data, n);
            used_ += n;
        }
        return true;
    }

    // Writes what is buffered, makes the file durable and closes it. False with errno set.
    bool Finish()
    {
        const bool written = Flush() && ::fsync(fd_) == 0;
        const int error = errno;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!written)
            errno = error;
        return written && closed;
    }

private:
    bool Flush()
    {
        const bool written = WriteAll(buffer_.get(), used_);
        used_ = 0;
        return written;
    }

    bool WriteAll(const char* data, std::size_t n)
    {
        while (n > 0) {
            const ssize_t done = ::write(fd_, data, n);
            if (done < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += done;
            n -= static_cast<std::size_t>(done);
            sinceWriteBack_ += static_cast<std::size_t>(done);
        }
        if (sinceWriteBack_ >= kWriteBackBytes) {
            sinceWriteBack_ = 0;
            ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        return true;
    }

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    std::size_t sinceWriteBack_ = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Encoding

std::string PercentEncode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
            out += ch;
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string EscapePathSegments(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '/' || IsKeptInPath(c))
            out += ch;
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string ToRequestUrl(std::string_view urlOrPath)
{
    if (!urlOrPath.empty() && urlOrPath.front() == '/')
        return "file://" + EscapePathSegments(urlOrPath);
    return std::string(urlOrPath);
}

void WWWForm::AddField(std::string name, std::string value)
{
    fields_.emplace_back(std::move(name), std::move(value));
}

std::string WWWForm::Encode() const
{
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty())
            out += '&';
        out += PercentEncode(name);
        out += '=';
        out += PercentEncode(value);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// WebRequest

// What a request holds only while it runs: the curl handle, its buffers and the download file.
struct WebRequest::Transfer {
    WebRequest* owner = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool inMulti = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    bool lengthKnown = false;
    bool chunked = false;

    DownloadFile file;
    std::filesystem::path tempPath;
    std::string localError;

    ~Transfer()
    {
        if (easy)
            curl->curl_easy_cleanup(easy);
        if (headers)
            curl->curl_slist_free_all(headers);
        if (!tempPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(tempPath, ignored);
        }
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        const std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            // A new reply begins (after an interim 100 or a followed redirect): its own length counts.
            transfer.statusLine.assign(TrimLine(line));
            transfer.lengthKnown = false;
            transfer.chunked = false;
            transfer.owner->received_ = 0;
            transfer.owner->contentLength_ = -1;
            return n;
        }
        const auto colon = line.find(':');
        if (colon != std::string_view::npos &&
            EqualsIgnoringCase(TrimLine(line.substr(0, colon)), "transfer-encoding"))
            transfer.chunked = TrimLine(line.substr(colon + 1)).find("chunked") != std::string_view::npos;
        return n;
    }

    // Empty when the reply is known to have arrived whole: it carried a length and that many bytes
    // came (libcurl fails a shorter one), it was chunked (its last chunk marks the end), or it came
    // over HTTP/2 or later, which frames every reply. An HTTP/1 reply with neither simply ends when
    // the server closes the connection, so one cut short looks complete; such a download is not
    // kept, since the content's size check could never tell it from a whole file.
    std::string UnverifiedEnd(const WebRequest& request) const
    {
        curl_off_t length = -1;
        curl->curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (length >= 0) {
            if (length == request.received_)
                return {};
            return "Incomplete reply from " + request.url_ + ": " + std::to_string(request.received_) +
                   " of " + std::to_string(length) + " bytes";
        }
        long version = CURL_HTTP_VERSION_NONE;
        curl->curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
        if (chunked || version == CURL_HTTP_VERSION_2_0 || version == CURL_HTTP_VERSION_3)
            return {};
        return "Unverifiable reply from " + request.url_ +
               ": neither a Content-Length nor chunked framing, so it may have been cut short";
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& transfer = *static_cast<Transfer*>(user);
        WebRequest& request = *transfer.owner;
        const std::size_t n = size * count;
        if (!transfer.lengthKnown) {
            curl_off_t length = -1;
            curl->curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            request.contentLength_ = length;
            transfer.lengthKnown = true;
        }
        if (transfer.file.isOpen()) {
            if (!transfer.file.Write(data, n)) {
                transfer.localError = "Cannot write " + transfer.tempPath.string() + ": " + std::strerror(errno);
                return 0;
            }
        } else {
            try {
                request.body_.insert(request.body_.end(), data, data + n);
            } catch (const std::exception& e) {
                transfer.localError = std::string("Cannot hold the reply in memory: ") + e.what();
                return 0;
            }
        }
        request.received_ += std::int64_t(n);
        return n;
    }

    // Makes the downloaded file durable and moves it onto the target in one step.
    std::string Commit(const std::filesystem::path& target)
    {
        if (!file.Finish())
            return "Cannot write " + tempPath.string() + ": " + std::strerror(errno);
        std::error_code ec;
        std::filesystem::rename(tempPath, target, ec);
        if (ec)
            return "Cannot replace " + target.string() + ": " + ec.message();
        tempPath.clear();
        return {};
    }
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    return std::make_shared<WebRequest>(Private{}, Method::Get, std::move(url), std::string());
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WWWForm& form)
{
    return std::make_shared<WebRequest>(Private{}, Method::Post, std::move(url), form.Encode());
}

WebRequest::WebRequest(Private, Method method, std::string url, std::string body)
    : method_(method)
    , url_(ToRequestUrl(url))
    , postBody_(std::move(body))
{
}

WebRequest::~WebRequest() { Release(); }

void WebRequest::DownloadToFile(std::filesystem::path path)
{
    if (!sent_)
        downloadPath_ = std::move(path);
}

void WebRequest::Send()
{
    if (sent_ || done_)
        return;
    sent_ = true;
    if (!UseCurl()) {
        FailLocally(NoCurlText(url_));
        return;
    }
    Pump& pump = Pump::Instance();
    if (!pump.multi)
        pump.multi = curl->curl_multi_init();
    transfer_ = std::make_unique<Transfer>();
    Transfer& transfer = *transfer_;
    transfer.owner = this;

    if (!downloadPath_.empty()) {
        const std::filesystem::path temporary = TemporarySibling(downloadPath_);
        if (!transfer.file.Create(temporary)) {
            FailLocally("Cannot create a temporary file beside " + downloadPath_.string() + ": " +
                        std::strerror(errno));
            return;
        }
        transfer.tempPath = temporary;
    }

    transfer.easy = curl->curl_easy_init();
    if (!transfer.easy) {
        FailLocally("Cannot create a transfer for " + url_);
        return;
    }
    CURL* easy = transfer.easy;
    SetCommonOptions(easy, transfer.errorBuffer);
    SetTimeoutOptions(easy, pump.timeouts.connectSeconds, pump.timeouts.transferSeconds,
                      pump.timeouts.totalSeconds);
    curl->curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl->curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    if (method_ == Method::Post) {
        // The form is sent as it was encoded; "Expect: 100-continue" would only add a round trip.
        transfer.headers = curl->curl_slist_append(transfer.headers, "Content-Type: application/x-www-form-urlencoded");
        transfer.headers = curl->curl_slist_append(transfer.headers, "Expect:");
        curl->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        curl->curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody_.size()));
        curl->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, postBody_.c_str());
    } else {
        curl->curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    if (curl->curl_multi_add_handle(pump.multi, easy) != CURLM_OK) {
        FailLocally("Cannot start the transfer for " + url_);
        return;
    }
    transfer.inMulti = true;
    ++pump.active;
}

void WebRequest::Abort()
{
    if (done_)
        return;
    done_ = true;
    networkError_ = true;
    error_ = "Request aborted";
    body_.clear();
    Release();
}

float WebRequest::downloadProgress() const
{
    if (done_)
        return 1.0f;
    if (contentLength_ <= 0)
        return 0.0f;
    return std::min(1.0f, float(double(received_) / double(contentLength_)));
}

std::string WebRequest::text() const
{
    return RepairUtf8(std::string_view(reinterpret_cast<const char*>(body_.data()), body_.size()));
}

void WebRequest::Finish(int curlCode)
{
    Transfer& transfer = *transfer_;
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl->curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    responseCode_ = status;

    if (code != CURLE_OK) {
        networkError_ = true;
        error_ = transfer.localError.empty() ? CurlErrorText(transfer.errorBuffer, code) : transfer.localError;
        body_.clear();
        body_.shrink_to_fit();
    } else if (status >= 400) {
        httpError_ = true;
        error_ = HttpStatusText(transfer.statusLine, status);
    }
    if (transfer.file.isOpen() && !networkError_ && !httpError_) {
        std::string failure = transfer.UnverifiedEnd(*this);
        if (failure.empty())
            failure = transfer.Commit(downloadPath_);
        if (!failure.empty()) {
            networkError_ = true;
            error_ = std::move(failure);
        }
    }
    done_ = true;
    Release();
}

void WebRequest::FailLocally(std::string message)
{
    done_ = true;
    networkError_ = true;
    error_ = std::move(message);
    Release();
}

void WebRequest::Release()
{
    if (!transfer_)
        return;
    if (transfer_->inMulti) {
        Pump& pump = Pump::Instance();
        curl->curl_multi_remove_handle(pump.multi, transfer_->easy);
        --pump.active;
    }
    transfer_.reset();
}

// ---------------------------------------------------------------------------------------------------
// The pump

void WebRequests::Pump()
{
    auto& pump = Pump::Instance();
    if (pump.active == 0)
        return;
    int running = 0;
    curl->curl_multi_perform(pump.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl->curl_multi_info_read(pump.multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message dies with the handle's removal, so take what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        WebRequest* request = nullptr;
        curl->curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
        if (request)
            request->Finish(result);
    }
}

std::size_t WebRequests::Active() { return Pump::Instance().active; }

void WebRequests::SetTimeouts(int connectSeconds, int transferSeconds, int totalSeconds)
{
    auto& timeouts = Pump::Instance().timeouts;
    timeouts.connectSeconds = std::max(1, connectSeconds);
    timeouts.transferSeconds = std::max(1, transferSeconds);
    timeouts.totalSeconds = std::max(1, totalSeconds);
}

void WebRequests::ResetTimeouts() { Pump::Instance().timeouts = Timeouts{}; }

bool WebRequests::PumpUntil(const std::function<bool()>& condition, double maxSeconds)
{
    auto& pump = Pump::Instance();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, maxSeconds));
    for (;;) {
        Pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Before the first request there is no multi handle, and no socket could end the wait early.
        if (pump.multi)
            curl->curl_multi_poll(pump.multi, nullptr, 0, 10, nullptr);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// ---------------------------------------------------------------------------------------------------
// The blocking size check

namespace {

struct LengthProbe {
    CURL* easy = nullptr;
    std::string statusLine;
    bool sawLocation = false;
    bool chunked = false;
    std::int64_t length = -1;
    long status = 0;
    bool complete = false;

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& probe = *static_cast<LengthProbe*>(user);
        const std::size_t n = size * count;
        const std::string_view line = TrimLine(std::string_view(data, n));
        if (line.starts_with("HTTP/")) {
            probe.statusLine.assign(line);
            probe.sawLocation = false;
            probe.chunked = false;
            probe.length = -1;
            return n;
        }
        if (line.empty()) {
            long status = 0;
            curl->curl_easy_getinfo(probe.easy, CURLINFO_RESPONSE_CODE, &status);
            // An interim reply, or a redirect that libcurl is about to follow: the answer is later.
            if ((status >= 100 && status < 200) || (status >= 300 && status < 400 && probe.sawLocation))
                return n;
            probe.status = status;
            probe.complete = true;
            return 0; // the headers are all we need: stop before the first byte of the body
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return n;
        const std::string_view name = TrimLine(line.substr(0, colon));
        const std::string_view value = TrimLine(line.substr(colon + 1));
        if (EqualsIgnoringCase(name, "content-length")) {
            std::int64_t parsed = 0;
            bool valid = !value.empty();
            for (const char c : value) {
                if (c < '0' || c > '9' || parsed > (INT64_MAX - 9) / 10) {
                    valid = false;
                    break;
                }
                parsed = parsed * 10 + (c - '0');
            }
            probe.length = valid ? parsed : -1;
        } else if (EqualsIgnoringCase(name, "transfer-encoding")) {
            probe.chunked = value.find("chunked") != std::string_view::npos;
        } else if (EqualsIgnoringCase(name, "location")) {
            probe.sawLocation = true;
        }
        return n;
    }

    // Reached only by protocols without header lines (file:); the length is libcurl's.
    static std::size_t OnBody(char*, std::size_t, std::size_t, void* user)
    {
        auto& probe = *static_cast<LengthProbe*>(user);
        if (!probe.complete) {
            curl_off_t length = -1;
            curl->curl_easy_getinfo(probe.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            curl->curl_easy_getinfo(probe.easy, CURLINFO_RESPONSE_CODE, &probe.status);
            probe.length = length;
            probe.complete = true;
        }
        return 0;
    }
};

} // namespace

Result<std::int64_t> HttpClient::GetContentLength(const std::string& url, int connectSeconds, int readSeconds)
{
    const std::string address = ToRequestUrl(url);
    if (!UseCurl())
        return Error{NoCurlText(address)};
    connectSeconds = std::max(1, connectSeconds);
    readSeconds = std::max(1, readSeconds);

    CURL* easy = curl->curl_easy_init();
    if (!easy)
        return Error{address + ": cannot create a transfer"};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    LengthProbe probe;
    probe.easy = easy;
    SetCommonOptions(easy, errorBuffer);
    // Only headers are read, so the whole exchange is bounded by the connection plus one read wait.
    SetTimeoutOptions(easy, connectSeconds, readSeconds, connectSeconds + readSeconds);
    curl->curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl->curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &LengthProbe::OnHeader);
    curl->curl_easy_setopt(easy, CURLOPT_HEADERDATA, &probe);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &LengthProbe::OnBody);
    curl->curl_easy_setopt(easy, CURLOPT_WRITEDATA, &probe);
    // A connection closed half-way through a body must not go back into a connection cache.
    curl->curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);

    const CURLcode code = curl->curl_easy_perform(easy);
    if (!probe.complete && code == CURLE_OK) {
        // A reply without a body and without header lines (an empty local file).
        curl_off_t length = -1;
        curl->curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        curl->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &probe.status);
        probe.length = length;
        probe.complete = true;
    }
    const std::string failure = probe.complete ? std::string() : CurlErrorText(errorBuffer, code);
    curl->curl_easy_cleanup(easy);

    if (!probe.complete)
        return Error{address + ": " + failure};
    if (probe.status >= 400)
        return Error{address + ": " + HttpStatusText(probe.statusLine, probe.status)};
    if (probe.chunked)
        return std::int64_t(-1);
    return probe.length;
}

} // namespace engine
