// The saved key-value store the game keeps its progress and settings in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a key holds. Int and float are separate kinds: a key holds one or the other.
enum class StoreValueKind { Int, Float, Deleted };

// One write to the store, as handed to the write observer.
struct StoreWrite {
    std::string key;
    StoreValueKind kind = StoreValueKind::Int;
    int intValue = 0;       // meaningful when kind == Int
    float floatValue = 0;   // meaningful when kind == Float
    // False when the write is only held in memory: the disk refused it (it is tried again) or
    // the store keeps progress in memory this run. Reads see it either way.
    bool landed = true;
    // True for a held write that reached the disk on a later try (reported a second time).
    bool retried = false;
};

// How saving goes, for the player: asked every frame, so it is a plain read.
struct StoreStatus {
    enum class Saving {
        Saved,     // every write is on disk
        Retrying,  // the disk refuses writes; they are held in memory and tried again
        Off,       // progress is kept in memory only, for the rest of this run
    };
    Saving saving = Saving::Saved;
    std::string problem;           // one line on what stops saving, when not Saved
    std::size_t held = 0;          // changes not on disk
    std::uint64_t recoveries = 0;  // times saving came back after Retrying (a change: "saved again")
    std::string startNotice;       // what opening the store had to tell (a file set aside, ...), else empty
};

// Int and float keys, like a game preference store.
//
// A key holds either an int or a float. Writing an int over a float key (or the other way)
// replaces it. getInt on a key that holds a float returns the fallback, and getFloat on a key
// that holds an int returns the fallback: values are never converted between kinds.
class KeyValueStore {
public:
    using WriteObserver = std::function<void(const StoreWrite&)>;

    virtual ~KeyValueStore() = default;

    // The int under key, or fallback when the key is missing or holds a float.
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    // The float under key, or fallback when the key is missing or holds an int.
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    // Stores an int under key, replacing whatever it held.
    virtual void setInt(std::string_view key, int value) = 0;
    // Stores a float under key, replacing whatever it held.
    virtual void setFloat(std::string_view key, float value) = 0;
    // True when key holds a value of either kind.
    virtual bool hasKey(std::string_view key) const = 0;
    // Removes key; removing a missing key is harmless (and still reported to the observer).
    virtual void deleteKey(std::string_view key) = 0;
    // Every key with its value (kind Int or Float), sorted by key: a snapshot of the store.
    virtual std::vector<StoreWrite> entries() const = 0;

    // How saving goes. A store that never touches a disk is always Saved.
    virtual const StoreStatus& status() const {
        static const StoreStatus saved;
        return saved;
    }

    // Sets the one observer told of every write after it happens (nullptr to clear).
    void setWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

protected:
    // Implementations call this after each write.
    void notifyWrite(const StoreWrite& write) const {
        if (observer_) observer_(write);
    }

private:
    WriteObserver observer_;
};

}  // namespace platform
