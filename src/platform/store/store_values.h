// The in-memory table of values shared by the store implementations.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/store.h"

namespace platform {

// One stored value: its kind (Int or Float) and the value of that kind.
struct StoredValue {
    StoreValueKind kind = StoreValueKind::Int;
    int intValue = 0;
    float floatValue = 0;
};

// Key to value, with lookups by string_view that do not allocate (reads happen every frame).
class StoreValues {
public:
    // The int under key if the key holds an int.
    std::optional<int> findInt(std::string_view key) const;
    // The float under key if the key holds a float.
    std::optional<float> findFloat(std::string_view key) const;
    // True when key holds a value.
    bool contains(std::string_view key) const;
    // Stores an int, replacing any value.
    void putInt(std::string_view key, int value);
    // Stores a float, replacing any value.
    void putFloat(std::string_view key, float value);
    // Removes key if present.
    void erase(std::string_view key);
    // Number of keys.
    std::size_t size() const { return values_.size(); }
    // Removes every key.
    void clear() { values_.clear(); }
    // Every key with its value, sorted by key.
    std::vector<StoreWrite> entries() const;

private:
    // Transparent, so a string_view key is looked up without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace platform
