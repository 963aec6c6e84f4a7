#include "devserver/RequestLog.hpp"

namespace devserver {

namespace {

size_t HeldBytes(const LoggedRequest& request)
{
    size_t bytes = request.method.size() + request.path.size() + request.target.size() + request.contentType.size()
        + request.body.size();
    for (const auto& [name, value] : request.fields)
        bytes += name.size() + value.size();
    return bytes;
}

} // namespace

void RequestLog::Record(LoggedRequest request)
{
    size_t bodySize = request.body.size();
    if (bodySize > limits_.bodyBytes) {
        request.body.resize(limits_.bodyBytes);
        request.body.shrink_to_fit();
        request.fields.clear();
    }
    size_t bytes = HeldBytes(request);

    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(request), bodySize, bytes});
    totalBytes_ += bytes;
    // The newest entry always stays, even alone over the total.
    while (entries_.size() > 1 && (entries_.size() > limits_.count || totalBytes_ > limits_.totalBytes)) {
        totalBytes_ -= entries_.front().bytes;
        entries_.pop_front();
    }
}

void RequestLog::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    totalBytes_ = 0;
}

nlohmann::ordered_json RequestLog::ToJson() const
{
    std::lock_guard lock(mutex_);
    auto list = nlohmann::ordered_json::array();
    for (const auto& [request, bodySize, bytes] : entries_) {
        auto fields = nlohmann::ordered_json::array();
        for (const auto& [name, value] : request.fields)
            fields.push_back(nlohmann::ordered_json::array({name, value}));
        list.push_back({{"method", request.method}, {"path", request.path}, {"target", request.target},
            {"content_type", request.contentType}, {"body", request.body}, {"body_size", bodySize},
            {"fields", std::move(fields)}});
    }
    return list;
}

} // namespace devserver
