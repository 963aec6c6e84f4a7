#include "devserver/RequestLog.hpp"

namespace devserver {

void RequestLog::Record(LoggedRequest request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    while (requests_.size() > capacity_)
        requests_.pop_front();
}

void RequestLog::Clear()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

nlohmann::ordered_json RequestLog::ToJson() const
{
    std::lock_guard lock(mutex_);
    auto list = nlohmann::ordered_json::array();
    for (const auto& request : requests_) {
        auto fields = nlohmann::ordered_json::array();
        for (const auto& [name, value] : request.fields)
            fields.push_back(nlohmann::ordered_json::array({name, value}));
        list.push_back({{"method", request.method}, {"path", request.path}, {"target", request.target},
            {"content_type", request.contentType}, {"body", request.body}, {"fields", std::move(fields)}});
    }
    return list;
}

} // namespace devserver
