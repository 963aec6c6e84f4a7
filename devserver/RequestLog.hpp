// The last requests the server received, kept so that the app's client tests can check what
// arrived: the method, the path, the content type, the raw body and the form fields in their order.
//
// The log is bounded twice, so that large or many uploads cannot fill the memory: a body is kept up to
// a per-request size (a longer one is cut, and its fields are not kept), and the oldest entries are
// dropped once the entries together exceed a total size or count.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Form.hpp"

namespace devserver {

struct LoggedRequest {
    std::string method;
    std::string path; // percent-decoded, without the query
    std::string target; // as sent, with the query
    std::string contentType;
    std::string body;
    FormFields fields; // empty unless the body is a URL-encoded form
};

struct RequestLogLimits {
    size_t count = 100;
    size_t bodyBytes = 64 * 1024;
    size_t totalBytes = 8 * 1024 * 1024;
};

class RequestLog {
public:
    explicit RequestLog(RequestLogLimits limits = {}) : limits_(limits) {}

    void Record(LoggedRequest request);
    void Clear();

    // An array, oldest first, of {"method", "path", "target", "content_type", "body", "body_size",
    // "fields": [[name, value], ...]}; "body_size" is the size received, larger than the body's when
    // the body was cut.
    nlohmann::ordered_json ToJson() const;

private:
    struct Entry {
        LoggedRequest request;
        size_t bodySize = 0;
        size_t bytes = 0; // what the entry holds, counted against the total
    };

    const RequestLogLimits limits_;
    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
    size_t totalBytes_ = 0;
};

} // namespace devserver
