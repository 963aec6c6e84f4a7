// The last requests the server received, kept so that the app's client tests can check what
// arrived: the method, the path, the content type, the raw body and the form fields in their order.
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

class RequestLog {
public:
    explicit RequestLog(size_t capacity = 100) : capacity_(capacity) {}

    void Record(LoggedRequest request);
    void Clear();

    // An array, oldest first, of {"method", "path", "target", "content_type", "body",
    // "fields": [[name, value], ...]}.
    nlohmann::ordered_json ToJson() const;

private:
    mutable std::mutex mutex_;
    size_t capacity_;
    std::deque<LoggedRequest> requests_;
};

} // namespace devserver
