// What the development server remembers: registrations (one per device), likes and marker-view counts,
// in one SQLite database. Form values come from outside, so every statement binds them as parameters.
// One connection is shared by the server's worker threads; a mutex makes each operation (such as
// "add one view and read the new count") atomic.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/result.hpp"

struct sqlite3;

namespace devserver {

struct Registration {
    std::string deviceId;
    std::string name;
    std::string userType;
    std::string schoolName;
    std::string grade;
    std::string latitude;
    std::string longitude;
    std::string devicesar;
    std::string arApplicationName;
};

struct Like {
    std::string deviceId;
    std::string arId;
    std::string arApplicationName;
    std::string comment;
};

class Store {
public:
    // An empty path opens an in-memory database. Missing tables are created.
    static engine::Result<std::unique_ptr<Store>> Open(const std::string& path);

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    // Inserts the registration, or replaces the stored one of the same device.
    engine::Result<void> SaveRegistration(const Registration& registration);
    engine::Result<void> AddLike(const Like& like);
    // Adds one view of the marker and returns the new count.
    engine::Result<std::int64_t> CountView(const std::string& markerName);
    // The marker's count without adding a view; 0 for a marker never counted.
    engine::Result<std::int64_t> ViewCount(const std::string& markerName);

    // {"registrations": [...], "likes": [...], "views": {marker: count}}, for inspection.
    engine::Result<nlohmann::ordered_json> State();

private:
    explicit Store(sqlite3* db) : db_(db) {}

    engine::Result<std::int64_t> ViewCountLocked(const std::string& markerName);

    std::mutex mutex_;
    sqlite3* db_;
};

} // namespace devserver
