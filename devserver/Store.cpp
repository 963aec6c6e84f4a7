/*
 * Runs the server's SQL over one SQLite connection that lives from Open to the destructor. Each
 * operation locks the mutex first, then prepares a Statement, binds its values and steps it; a
 * failure at any of these stages becomes an engine error carrying SQLite's own message. The
 * Statement is declared after the lock, so it is finalised, and its error text read, while the
 * mutex is still held. CountView and ViewCount share one reading method that expects the lock to
 * be taken already.
 */
#include "devserver/Store.hpp"

#include <initializer_list>
#include <string_view>

#include <sqlite3.h>

namespace devserver {

namespace {

// A prepared statement that is finalised when it goes out of scope.
class Statement {
public:
    // The constructor cannot return an error, so it keeps the result code; callers must check
    // Prepared() before they bind or step.
    Statement(sqlite3* db, std::string_view sql) : db_(db)
    {
        result_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Finalising a null statement does nothing, so a failed prepare needs no special case. Copying
    // is deleted because two owners would finalise the same statement twice.
    ~Statement() { sqlite3_finalize(statement_); }

    // SQLite reports success with a null statement for text that holds no SQL, hence the second
    // test.
    bool Prepared() const { return result_ == SQLITE_OK && statement_ != nullptr; }

    // Binds the texts to the parameters ?1, ?2, ... in order. Lengths are passed explicitly, so a
    // value with a NUL byte is stored whole.
    bool Bind(std::initializer_list<const std::string*> values)
    {
        int index = 1;
        for (const std::string* value : values) {
            // Parameters count from 1, unlike the result columns, which count from 0.
            // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes. An empty string is
            // bound as empty text, not NULL, so it satisfies the NOT NULL columns.
            if (sqlite3_bind_text(statement_, index++, value->data(), static_cast<int>(value->size()),
                    SQLITE_TRANSIENT)
                != SQLITE_OK)
                return false;
        }
        return true;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(statement_); }

    std::string Text(int column)
    {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change its length. The pointer lasts only until the next step, so the bytes are copied
        // out; a NULL column reads as an empty string.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    std::int64_t Integer(int column) { return sqlite3_column_int64(statement_, column); }

    // Reads the connection's latest error, so it must be called before anything else uses the
    // connection.
    engine::Error Failure(std::string_view what) const
    {
        return engine::MakeError(std::string(what) + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int result_ = SQLITE_ERROR;
};

// Runs at every open; IF NOT EXISTS leaves existing tables and their rows alone. The primary keys
// on device_id and marker_name are what the ON CONFLICT clauses below rely on. Likes have no such
// key, so a repeated like adds another row, and the growing id records the order of arrival.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS registrations (
    device_id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    user_type TEXT NOT NULL,
    school_name TEXT NOT NULL,
    grade TEXT NOT NULL,
    latitude TEXT NOT NULL,
    longitude TEXT NOT NULL,
    devicesar TEXT NOT NULL,
    ar_applicationname TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS likes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_id TEXT NOT NULL,
    ar_id TEXT NOT NULL,
    ar_applicationname TEXT NOT NULL,
    comment TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS marker_views (
    marker_name TEXT PRIMARY KEY NOT NULL,
    count INTEGER NOT NULL
);
)";

} // namespace

engine::Result<std::unique_ptr<Store>> Store::Open(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string name = path.empty() ? std::string(":memory:") : path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still yield a handle that holds the message and has to be closed; it
        // is null only when SQLite could not allocate one. The message is copied first because
        // closing frees it.
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return engine::MakeError("cannot open database '" + name + "': " + message);
    }
    // The schema is a fixed text of ours, so running it as a script is safe.
    char* error = nullptr;
    // The string_view is copied into a std::string because sqlite3_exec needs a terminating NUL.
    if (sqlite3_exec(db, std::string(kSchema).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db);
        return engine::MakeError("cannot create the tables in '" + name + "': " + message);
    }
    // The constructor is private, so std::make_unique cannot reach it. From here the Store owns
    // the connection.
    return std::unique_ptr<Store>(new Store(db));
}

Store::~Store()
{
    // sqlite3_close refuses while a statement is still open; none is, because every Statement is
    // local to the method that made it.
    sqlite3_close(db_);
}

engine::Result<void> Store::SaveRegistration(const Registration& r)
{
    std::lock_guard lock(mutex_);
    // One statement covers both cases: a new device_id inserts a row, a known one has its other
    // eight columns overwritten with the incoming values, which SQL calls excluded.
    Statement statement(db_, R"(
        INSERT INTO registrations (device_id, name, user_type, school_name, grade, latitude, longitude,
                                   devicesar, ar_applicationname)
        VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)
        ON CONFLICT (device_id) DO UPDATE SET
            name = excluded.name, user_type = excluded.user_type, school_name = excluded.school_name,
            grade = excluded.grade, latitude = excluded.latitude, longitude = excluded.longitude,
            devicesar = excluded.devicesar, ar_applicationname = excluded.ar_applicationname)");
    // The order matters: || stops at the first failure, so nothing is bound or stepped on a
    // statement that was not prepared.
    if (!statement.Prepared()
        || !statement.Bind({&r.deviceId, &r.name, &r.userType, &r.schoolName, &r.grade, &r.latitude, &r.longitude,
            &r.devicesar, &r.arApplicationName})
        || statement.Step() != SQLITE_DONE)
        return statement.Failure("cannot store the registration");
    return {};
}

engine::Result<void> Store::AddLike(const Like& like)
{
    std::lock_guard lock(mutex_);
    Statement statement(db_,
        "INSERT INTO likes (device_id, ar_id, ar_applicationname, comment) VALUES (?1, ?2, ?3, ?4)");
    if (!statement.Prepared() || !statement.Bind({&like.deviceId, &like.arId, &like.arApplicationName, &like.comment})
        || statement.Step() != SQLITE_DONE)
        return statement.Failure("cannot store the like");
    return {};
}

engine::Result<std::int64_t> Store::CountView(const std::string& markerName)
{
    std::lock_guard lock(mutex_);
    // The first view inserts 1; on a conflict the bare count means the stored value, so a row at 4
    // becomes 5.
    Statement statement(db_, R"(
        INSERT INTO marker_views (marker_name, count) VALUES (?1, 1)
        ON CONFLICT (marker_name) DO UPDATE SET count = count + 1)");
    if (!statement.Prepared() || !statement.Bind({&markerName}) || statement.Step() != SQLITE_DONE)
        return statement.Failure("cannot count the view");
    // Still under the same lock, so no other thread's view can slip in between the increment and
    // this read.
    return ViewCountLocked(markerName);
}

engine::Result<std::int64_t> Store::ViewCount(const std::string& markerName)
{
    std::lock_guard lock(mutex_);
    return ViewCountLocked(markerName);
}

// The caller must hold mutex_. Locking here would deadlock, as std::mutex is not recursive.
engine::Result<std::int64_t> Store::ViewCountLocked(const std::string& markerName)
{
    Statement statement(db_, "SELECT count FROM marker_views WHERE marker_name = ?1");
    if (!statement.Prepared() || !statement.Bind({&markerName}))
        return statement.Failure("cannot read the view count");
    switch (statement.Step()) {
    case SQLITE_ROW:
        return statement.Integer(0);
    // No row means the marker was never counted, which is an answer of 0 and not an error.
    case SQLITE_DONE:
        return std::int64_t{0};
    default:
        return statement.Failure("cannot read the view count");
    }
}

engine::Result<nlohmann::ordered_json> Store::State()
{
    // Held across all three queries, so the result is one consistent picture with no write of this
    // Store in between.
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json state;

    // Created as an array up front so that an empty table gives [] instead of null; the likes and
    // the views object follow the same pattern.
    auto registrations = nlohmann::ordered_json::array();
    Statement registrationRows(db_, R"(
        SELECT device_id, name, user_type, school_name, grade, latitude, longitude, devicesar, ar_applicationname
        FROM registrations ORDER BY device_id)");
    if (!registrationRows.Prepared())
        return registrationRows.Failure("cannot read the registrations");
    // Must stay in the order of the SELECT's columns, since the loop pairs names and values by
    // position.
    static constexpr const char* kRegistrationKeys[] = {"device_id", "name", "user_type", "school_name", "grade",
        "latitude", "longitude", "devicesar", "ar_applicationname"};
    int step;
    while ((step = registrationRows.Step()) == SQLITE_ROW) {
        nlohmann::ordered_json row;
        for (int column = 0; column < 9; ++column)
            row[kRegistrationKeys[column]] = registrationRows.Text(column);
        registrations.push_back(std::move(row));
    }
    // The loop ends on an error as well as at the last row; without this check a failed read would
    // pass for a shorter list.
    if (step != SQLITE_DONE)
        return registrationRows.Failure("cannot read the registrations");
    state["registrations"] = std::move(registrations);

    auto likes = nlohmann::ordered_json::array();
    Statement likeRows(db_, "SELECT device_id, ar_id, ar_applicationname, comment FROM likes ORDER BY id");
    if (!likeRows.Prepared())
        return likeRows.Failure("cannot read the likes");
    while ((step = likeRows.Step()) == SQLITE_ROW) {
        likes.push_back({{"device_id", likeRows.Text(0)}, {"ar_id", likeRows.Text(1)},
            {"ar_applicationname", likeRows.Text(2)}, {"comment", likeRows.Text(3)}});
    }
    if (step != SQLITE_DONE)
        return likeRows.Failure("cannot read the likes");
    state["likes"] = std::move(likes);

    auto views = nlohmann::ordered_json::object();
    Statement viewRows(db_, "SELECT marker_name, count FROM marker_views ORDER BY marker_name");
    if (!viewRows.Prepared())
        return viewRows.Failure("cannot read the view counts");
    while ((step = viewRows.Step()) == SQLITE_ROW)
        views[viewRows.Text(0)] = viewRows.Integer(1);
    if (step != SQLITE_DONE)
        return viewRows.Failure("cannot read the view counts");
    state["views"] = std::move(views);
    return state;
}

} // namespace devserver
