// The saved store on disk: <dataDir>/progress.db, read from a cache, every write durable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/store.h"
#include "platform/store/store_values.h"

namespace platform {

namespace detail {
struct SqliteConnection;  // the open database; defined beside the backend
}

// The game's saved progress and settings.
//
// Reads come from an in-memory copy loaded at open, so reading every frame costs no I/O.
// Every write goes straight to the file in its own short transaction and is on disk when the
// call returns, so a kill at any instant loses at most the write in flight. A write the disk
// refuses (full, gone read-only) is held in memory, read back like any other, and tried again
// every few seconds (retryIfDue) and at exit until it lands; status() says so meanwhile.
// Several processes may use one data directory at once; each one's reads show the others'
// writes after a reopen. One instance is used from one thread (the game's main thread).
class SqliteStore : public KeyValueStore {
public:
    // Seconds of real time between tries of held writes.
    static constexpr double kRetrySeconds = 3.0;

    // Opens <dataDir>/progress.db, creating the folders and file as needed. Always returns a
    // working store. A file that is not a database or fails its integrity check is renamed
    // aside (kept, never deleted) and a fresh empty store is used; a file this account may not
    // use, or a disk that cannot be used at all, is left as it is and the store keeps progress
    // in memory for this run. In each case *notice (when given) and status().startNotice get a
    // one-line message for the player, also written to stderr; otherwise both stay empty.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& dataDir,
                                             std::string* notice = nullptr);
    // Held writes are tried one last time.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    const StoreStatus& status() const override { return status_; }
    std::vector<StoreWrite> entries() const override { return cache_.entries(); }

    // Tries the held writes again once kRetrySeconds have passed since the last refusal;
    // nothing otherwise. Call it every frame.
    void retryIfDue();

    // False when the store keeps progress in memory only for this run.
    bool persistent() const { return connection_ != nullptr; }
    // Number of tries this session that the disk refused.
    std::uint64_t failedWrites() const { return failedWrites_; }
    // The store file: <dataDir>/progress.db.
    const std::filesystem::path& file() const { return file_; }
    // Number of keys held.
    std::size_t size() const { return cache_.size(); }

    // Test seams. The clock gives seconds of real time (default: the steady clock). While
    // refuse returns true, every write transaction fails as a full disk makes it fail.
    void setClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
    void setWriteRefusal(std::function<bool()> refuse) { refuse_ = std::move(refuse); }

    // The file name used for a store set aside at the given local time (seconds since epoch),
    // e.g. "progress.db.corrupt-20261223-075901".
    static std::string asideName(std::int64_t unixSeconds);

private:
    // The newest value of each key not yet on disk; empty optional: a delete.
    using Held = std::map<std::string, std::optional<StoredValue>, std::less<>>;

    SqliteStore(std::filesystem::path file, std::unique_ptr<detail::SqliteConnection> connection,
                StoreValues cache, std::string startNotice);
    void write(std::string_view key, const std::optional<StoredValue>& value, StoreWrite traced);
    // Writes every held change in one transaction; on success the observer hears of each
    // one other than `current` as retried. True when they all landed.
    bool flush(std::string_view current);
    // The transaction itself; false with *error set when the disk refused it.
    bool writeHeld(std::string* error);
    double now() const;

    std::filesystem::path file_;
    std::unique_ptr<detail::SqliteConnection> connection_;
    StoreValues cache_;
    Held held_;
    StoreStatus status_;
    double nextRetry_ = 0.0;
    std::uint64_t failedWrites_ = 0;
    std::function<double()> clock_;
    std::function<bool()> refuse_;
};

}  // namespace platform
