// An in-memory store: the saved store's twin for tests and for running without a disk.
#pragma once

#include "platform/store/store.h"
#include "platform/store/store_values.h"

namespace platform {

// Keeps every value in memory only; same kind rules as the saved store.
class MemoryStore : public KeyValueStore {
public:
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    std::vector<StoreWrite> entries() const override { return values_.entries(); }

    // Number of keys held.
    std::size_t size() const { return values_.size(); }

private:
    StoreValues values_;
};

}  // namespace platform
