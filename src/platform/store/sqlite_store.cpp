// The saved store on disk: <dataDir>/progress.db, read from a cache, every write durable.
#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/services/log.h"
#include "platform/store/detail/store_access.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "progress.db";
// Long enough for another game process to finish any write it has started.
constexpr int kBusyTimeoutMs = 5000;
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

// How an open attempt went. A file SQLite opened only for reading is still read (the player
// sees their progress) but never written.
enum class Opened { Yes, ReadOnly, No };

struct OpenResult {
    Opened opened = Opened::Yes;
    detail::OpenVerdict verdict = detail::OpenVerdict::Unusable;  // when not Yes
    detail::StoreAccess access;
    std::string reason;
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

namespace detail {

struct SqliteConnection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    // Set on a file about to be moved aside: closing must not checkpoint its log into it, so
    // the kept files are exactly what was found.
    bool leaveFilesAlone = false;

    ~SqliteConnection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        if (db && leaveFilesAlone) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }

    std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

}  // namespace detail

namespace {

// Runs one pragma or statement, collecting the first column of each row.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        if (rows) {
            const unsigned char* text = sqlite3_column_text(s.stmt, 0);
            rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string shortText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Reads one row into cache. A number past what the game holds (a store edited by hand, or
// written by a later version) is read as the nearest value it can hold, with one line naming
// the key: a balance of five billion then stays as large as it can be instead of becoming 0.
void loadRow(sqlite3_stmt* row, std::string_view key, StoreValues& cache) {
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    const int type = sqlite3_column_type(row, 2);
    auto nearest = [&](const std::string& read, const std::string& held) {
        diag::warn("store", "\"" + std::string(key) + "\" holds " + read + ", beyond what the game can hold; read as " + held);
    };
    if (kind == kKindInt && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        const int held = static_cast<int>(
            std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (held != v) nearest(std::to_string(v), std::to_string(held));
        cache.putInt(key, held);
    } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        const double v = sqlite3_column_double(row, 2);
        constexpr double kLargest = std::numeric_limits<float>::max();
        float held = static_cast<float>(std::isfinite(v) ? std::clamp(v, -kLargest, kLargest) : v);
        if (std::isfinite(v) && std::abs(v) > kLargest) nearest(shortText(v), shortText(held));
        cache.putFloat(key, held);
    } else if (kind == kKindFloat && type == SQLITE_NULL) {
        // SQLite keeps a NaN as NULL.
        cache.putFloat(key, std::numeric_limits<float>::quiet_NaN());
    } else {
        diag::warn("store", "skipping unreadable value under \"" + std::string(key) + "\"");
    }
}

// Reads every row of the prefs table into cache; SQLITE_OK or the error met.
int loadAll(sqlite3* db, StoreValues& cache) {
    Statement load;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &load.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(load.stmt, 0));
        loadRow(load.stmt, std::string_view(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(load.stmt, 0))),
                cache);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An open that SQLite refused: judged by its code and what the file system shows.
OpenResult refused(int rc, const fs::path& file, const detail::SqliteConnection& c) {
    OpenResult r;
    r.opened = Opened::No;
    r.access = detail::inspectStoreAccess(file);
    r.verdict = detail::judgeOpenFailure(rc, c.db ? sqlite3_system_errno(c.db) : 0, r.access);
    r.reason = r.access.fileIsFolder ? "a folder stands where the file should be" : c.message();
    return r;
}

// A file that is a database but not a sound store of ours: set aside.
OpenResult badFile(std::string reason) {
    OpenResult r;
    r.opened = Opened::No;
    r.verdict = detail::OpenVerdict::SetAside;
    r.reason = std::move(reason);
    return r;
}

// The first problem of an integrity report (it can run to many lines; the notice is one).
std::string firstProblem(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        const std::string line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && !line.starts_with("***")) return line;
    }
    return "no result";
}

// Opens the file into c, checks it and loads every value into cache.
OpenResult openInto(const fs::path& file, detail::SqliteConnection& c, StoreValues& cache) {
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return refused(rc, file, c);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);

    // Everything that only reads comes first, so a file that turns out bad is set aside
    // exactly as it was found.
    std::vector<std::string> rows;
    if ((rc = run(c.db, "PRAGMA quick_check", &rows)) != SQLITE_OK) return refused(rc, file, c);
    if (rows.size() != 1 || rows[0] != "ok") return badFile("integrity check failed: " + firstProblem(rows));
    rows.clear();
    rc = run(c.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &rows);
    if (rc != SQLITE_OK) return refused(rc, file, c);
    const bool hasTable = !rows.empty() && rows[0] != "0";
    if (hasTable) {
        Statement shape;
        rc = sqlite3_prepare_v2(c.db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &shape.stmt, nullptr);
        if ((rc & 0xff) == SQLITE_ERROR) return badFile("a database, but not a progress store: " + c.message());
        if (rc != SQLITE_OK) return refused(rc, file, c);
    }

    // SQLite falls back to reading only when this account may not write the file.
    const bool readOnly = sqlite3_db_readonly(c.db, "main") == 1;
    if (!readOnly) {
        rows.clear();
        if ((rc = run(c.db, "PRAGMA journal_mode=WAL", &rows)) != SQLITE_OK) return refused(rc, file, c);
        if (rows.empty() || rows[0] != "wal") {
            // Still durable with a rollback journal, only less friendly to a second process.
            diag::warn("store", "write-ahead log unavailable, journal mode is " + (rows.empty() ? "?" : rows[0]));
        }
        if ((rc = run(c.db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return refused(rc, file, c);
        rc = run(c.db,
                 "CREATE TABLE IF NOT EXISTS prefs("
                 "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return refused(rc, file, c);
    }

    if ((hasTable || !readOnly) && (rc = loadAll(c.db, cache)) != SQLITE_OK) return refused(rc, file, c);
    if (readOnly) {
        OpenResult r;
        r.opened = Opened::ReadOnly;
        r.access = detail::inspectStoreAccess(file);
        r.verdict = detail::judgeReadOnlyOpen(r.access);
        r.reason = "opened for reading only";
        return r;
    }

    rc = sqlite3_prepare_v3(c.db,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &c.upsert, nullptr);
    if (rc != SQLITE_OK) return refused(rc, file, c);
    rc = sqlite3_prepare_v3(c.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &c.remove, nullptr);
    if (rc != SQLITE_OK) return refused(rc, file, c);
    return {};
}

// The file's values as it stands on disk, opened as unchanging (no log, no locks, nothing
// written), for a store that cannot be opened normally because its folder takes no new files.
// False when even that fails (unreadable, not a store).
bool readAsItStands(const fs::path& file, StoreValues& cache) {
    std::string uri = "file:";
    for (const unsigned char ch : file.string()) {
        if (std::isalnum(ch) || ch == '/' || ch == '.' || ch == '-' || ch == '_') {
            uri += static_cast<char>(ch);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            uri += escaped;
        }
    }
    uri += "?immutable=1";
    detail::SqliteConnection c;
    c.leaveFilesAlone = true;
    if (sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) return false;
    std::vector<std::string> rows;
    if (run(c.db, "PRAGMA quick_check", &rows) != SQLITE_OK || rows.size() != 1 || rows[0] != "ok") return false;
    return loadAll(c.db, cache) == SQLITE_OK;
}

// Renames the store and its -wal/-shm companions aside; returns the new name of the store
// file, or an empty path when it could not be moved.
fs::path moveAside(const fs::path& file, std::string& error) {
    const std::string base = (file.parent_path() / SqliteStore::asideName(std::time(nullptr))).string();
    std::error_code ec;
    fs::path kept = base;
    for (int n = 2; fs::exists(kept, ec) || fs::exists(kept.string() + "-wal", ec); ++n) {
        kept = base + "-" + std::to_string(n);
    }
    fs::rename(file, kept, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, kept.string() + suffix, ec);
    }
    return kept;
}

// Says message on stderr and adds it to the notice for the player (one line).
void tell(std::string& told, const std::string& message) {
    diag::error("store", message);
    told += (told.empty() ? "" : " ") + message;
}

}  // namespace

std::string SqliteStore::asideName(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(kFileName) + ".corrupt-" + stamp;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& dataDir, std::string* notice) {
    const fs::path file = dataDir / kFileName;
    std::string told;
    auto made = [&](std::unique_ptr<detail::SqliteConnection> connection, StoreValues values) {
        if (notice) *notice = told;
        return std::unique_ptr<SqliteStore>(new SqliteStore(file, std::move(connection), std::move(values), told));
    };
    // The file is left exactly as it is; what could be read of it is still shown.
    auto memoryOnly = [&](const std::string& message, StoreValues values) {
        tell(told, message);
        return made(nullptr, std::move(values));
    };

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        return memoryOnly("cannot create " + dataDir.string() + " (" + ec.message() + "): progress will not be saved this run",
                          {});
    }

    auto attempt = [&](std::unique_ptr<detail::SqliteConnection>& connection, StoreValues& cache) {
        connection = std::make_unique<detail::SqliteConnection>();
        cache.clear();
        OpenResult result = openInto(file, *connection, cache);
        if (result.opened != Opened::Yes) {
            connection->leaveFilesAlone = true;
            connection.reset();
        }
        return result;
    };

    std::unique_ptr<detail::SqliteConnection> connection;
    StoreValues cache;
    OpenResult result = attempt(connection, cache);
    if (result.opened == Opened::ReadOnly)
        return memoryOnly(detail::explainUnsaved(result.verdict, result.access, result.reason), std::move(cache));
    if (result.opened == Opened::No && result.verdict != detail::OpenVerdict::SetAside) {
        // A store in a folder that takes no new files (SQLite's log needs one) can still be
        // read as it stands, so the player sees their progress.
        StoreValues readable;
        const bool wontChange = result.verdict == detail::OpenVerdict::ReadOnlyFileSystem ||
                                result.verdict == detail::OpenVerdict::NoAccess;
        if (!wontChange || !readAsItStands(file, readable)) readable.clear();
        return memoryOnly(detail::explainUnsaved(result.verdict, result.access, result.reason), std::move(readable));
    }
    if (result.opened == Opened::No) {
        std::string moveError;
        const fs::path kept = moveAside(file, moveError);
        if (kept.empty()) {
            return memoryOnly(file.string() + " is damaged (" + result.reason + ") and could not be moved aside (" +
                                  moveError + "): progress will not be saved this run",
                              {});
        }
        tell(told, "Saved progress could not be read (" + result.reason + "); it was kept as " + kept.string() +
                         " and the game starts fresh.");
        result = attempt(connection, cache);
        if (result.opened != Opened::Yes) {
            return memoryOnly("cannot create a fresh " + file.string() + " (" + result.reason +
                                  "): progress will not be saved this run",
                              {});
        }
    }
    return made(std::move(connection), std::move(cache));
}

SqliteStore::SqliteStore(fs::path file, std::unique_ptr<detail::SqliteConnection> connection, StoreValues cache,
                         std::string startNotice)
    : file_(std::move(file)), connection_(std::move(connection)), cache_(std::move(cache)) {
    status_.startNotice = std::move(startNotice);
    if (!connection_) {
        status_.saving = StoreStatus::Saving::Off;
        status_.problem = status_.startNotice;
    }
}

SqliteStore::~SqliteStore() {
    if (!connection_ || held_.empty()) return;
    const std::size_t held = held_.size();
    if (!flush({})) {
        diag::error("store", std::to_string(held) + " change(s) could not be saved before the game closed: " +
                                 status_.problem);
    }
}

int SqliteStore::getInt(std::string_view key, int fallback) const { return cache_.findInt(key).value_or(fallback); }

float SqliteStore::getFloat(std::string_view key, float fallback) const {
    return cache_.findFloat(key).value_or(fallback);
}

bool SqliteStore::hasKey(std::string_view key) const { return cache_.contains(key); }

void SqliteStore::setInt(std::string_view key, int value) {
    cache_.putInt(key, value);
    write(key, StoredValue{StoreValueKind::Int, value, 0.0f}, {std::string(key), StoreValueKind::Int, value, 0.0f});
}

void SqliteStore::setFloat(std::string_view key, float value) {
    cache_.putFloat(key, value);
    write(key, StoredValue{StoreValueKind::Float, 0, value}, {std::string(key), StoreValueKind::Float, 0, value});
}

void SqliteStore::deleteKey(std::string_view key) {
    cache_.erase(key);
    write(key, std::nullopt, {std::string(key), StoreValueKind::Deleted, 0, 0.0f});
}

void SqliteStore::write(std::string_view key, const std::optional<StoredValue>& value, StoreWrite traced) {
    if (auto it = held_.find(key); it != held_.end()) it->second = value;
    else held_.emplace(std::string(key), value);
    // While the disk refuses, new writes wait for the next try instead of each stalling on it.
    traced.landed = connection_ && status_.saving == StoreStatus::Saving::Saved && flush(key);
    status_.held = held_.size();
    notifyWrite(traced);
}

void SqliteStore::retryIfDue() {
    if (status_.saving != StoreStatus::Saving::Retrying || now() < nextRetry_) return;
    flush({});
}

double SqliteStore::now() const {
    if (clock_) return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SqliteStore::flush(std::string_view current) {
    std::string error;
    if (!writeHeld(&error)) {
        ++failedWrites_;
        nextRetry_ = now() + kRetrySeconds;
        status_.held = held_.size();
        if (status_.saving != StoreStatus::Saving::Retrying) {
            status_.saving = StoreStatus::Saving::Retrying;
            status_.problem = file_.string() + ": " + error;
            // Once per outage, not once per write: a full disk refuses them all.
            diag::error("store", "cannot save progress to " + status_.problem +
                                     "; changes are kept in memory and tried again every few seconds");
        }
        return false;
    }
    Held landed;
    landed.swap(held_);
    status_.held = 0;
    if (status_.saving == StoreStatus::Saving::Retrying) {
        status_.saving = StoreStatus::Saving::Saved;
        status_.problem.clear();
        ++status_.recoveries;
        diag::warn("store", "progress is saved again: " + std::to_string(landed.size()) + " held change(s) reached " +
                                file_.string());
    }
    for (const auto& [key, value] : landed) {
        if (key == current) continue;
        StoreWrite w{key, value ? value->kind : StoreValueKind::Deleted, value ? value->intValue : 0,
                     value ? value->floatValue : 0.0f};
        w.retried = true;
        notifyWrite(w);
    }
    return true;
}

bool SqliteStore::writeHeld(std::string* error) {
    sqlite3* db = connection_->db;
    auto refused = [&](std::string message) {
        *error = std::move(message);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // Every held change goes in one transaction: after a refusal they land together or not at all.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return refused(connection_->message());
    for (const auto& [key, value] : held_) {
        sqlite3_stmt* stmt = value ? connection_->upsert : connection_->remove;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (value->kind == StoreValueKind::Int) {
                sqlite3_bind_int(stmt, 2, kKindInt);
                sqlite3_bind_int(stmt, 3, value->intValue);
            } else {
                sqlite3_bind_int(stmt, 2, kKindFloat);
                sqlite3_bind_double(stmt, 3, static_cast<double>(value->floatValue));
            }
        }
        rc = sqlite3_step(stmt);
        const std::string message = rc == SQLITE_DONE ? std::string() : connection_->message();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) return refused(message);
    }
    if (refuse_ && refuse_()) return refused(sqlite3_errstr(SQLITE_FULL));
    // With synchronous=FULL the commit is on disk when it returns.
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return refused(connection_->message());
    return true;
}

}  // namespace platform
