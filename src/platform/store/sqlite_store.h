// The saved store on disk: <dataDir>/progress.db, read from a cache, every write durable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
// call returns, so a kill at any instant loses at most the write in flight. Several processes
// may use one data directory at once; each one's reads show the others' writes after a reopen.
// One instance is used from one thread (the game's main thread).
class SqliteStore : public KeyValueStore {
public:
    // Opens <dataDir>/progress.db, creating the folders and file as needed. Always returns a
    // working store. A file that cannot be opened, is not a database or fails its integrity
    // check is renamed aside (kept, never deleted) and a fresh empty store is used; when the
    // disk cannot be used at all the store runs from memory for this session. In both cases
    // *notice (when given) gets a one-line message for the player, also written to stderr;
    // otherwise *notice is left empty.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& dataDir,
                                             std::string* notice = nullptr);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    std::vector<StoreWrite> entries() const override { return cache_.entries(); }

    // False when the store runs from memory only because the disk could not be used.
    bool persistent() const { return connection_ != nullptr; }
    // Number of writes this session that failed to reach the disk.
    std::uint64_t failedWrites() const { return failedWrites_; }
    // The store file: <dataDir>/progress.db.
    const std::filesystem::path& file() const { return file_; }
    // Number of keys held.
    std::size_t size() const { return cache_.size(); }

    // The file name used for a store set aside at the given local time (seconds since epoch),
    // e.g. "progress.db.corrupt-20261223-075901".
    static std::string asideName(std::int64_t unixSeconds);

private:
    SqliteStore(std::filesystem::path file, std::unique_ptr<detail::SqliteConnection> connection,
                StoreValues cache);
    void persist(std::string_view key, const StoredValue* value);

    std::filesystem::path file_;
    std::unique_ptr<detail::SqliteConnection> connection_;
    StoreValues cache_;
    std::uint64_t failedWrites_ = 0;
};

}  // namespace platform
