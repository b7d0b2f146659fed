// An in-memory store: the saved store's twin for tests and for running without a disk.
#include "platform/store/memory_store.h"

namespace platform {

// Reads come straight from the values in memory, with the caller's fallback when the lookup finds
// nothing; each change updates those values first and then reports itself through notifyWrite.
int MemoryStore::getInt(std::string_view key, int fallback) const {
    return values_.findInt(key).value_or(fallback);
}

float MemoryStore::getFloat(std::string_view key, float fallback) const {
    return values_.findFloat(key).value_or(fallback);
}

void MemoryStore::setInt(std::string_view key, int value) {
    values_.putInt(key, value);
    notifyWrite({std::string(key), StoreValueKind::Int, value, 0.0f});
}

void MemoryStore::setFloat(std::string_view key, float value) {
    values_.putFloat(key, value);
    // The integer slot is just a filler 0 here; the kind says which number counts.
    notifyWrite({std::string(key), StoreValueKind::Float, 0, value});
}

bool MemoryStore::hasKey(std::string_view key) const { return values_.contains(key); }

void MemoryStore::deleteKey(std::string_view key) {
    values_.erase(key);
    // Reported even when the key was not held, since nothing checks for it first.
    notifyWrite({std::string(key), StoreValueKind::Deleted, 0, 0.0f});
}

}  // namespace platform
