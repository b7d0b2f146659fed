// The in-memory table of values shared by the store implementations.
#include "platform/store/store_values.h"

#include <algorithm>

namespace platform {

// Keeps one StoredValue per key in a hash map, so an int and a float can't both sit under the same
// key. The finders compare the stored kind and give nullopt on a mismatch, just as for a missing
// key, while the put methods overwrite the whole value, kind included. Lookups use the string_view
// as it is; a put builds a std::string only to insert a new key.
std::optional<int> StoreValues::findInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != StoreValueKind::Int) return std::nullopt;
    return it->second.intValue;
}

std::optional<float> StoreValues::findFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.kind != StoreValueKind::Float) return std::nullopt;
    return it->second.floatValue;
}

bool StoreValues::contains(std::string_view key) const { return values_.find(key) != values_.end(); }

void StoreValues::putInt(std::string_view key, int value) {
    StoredValue v;
    v.kind = StoreValueKind::Int;
    v.intValue = value;
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), v);
    else it->second = v;
}

void StoreValues::putFloat(std::string_view key, float value) {
    StoredValue v;
    v.kind = StoreValueKind::Float;
    v.floatValue = value;
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), v);
    else it->second = v;
}

void StoreValues::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

std::vector<StoreWrite> StoreValues::entries() const {
    std::vector<StoreWrite> out;
    out.reserve(values_.size());
    // Hash map order is unspecified, so the sort below makes the snapshot repeatable. landed and
    // retried keep their defaults.
    for (const auto& [key, v] : values_) out.push_back({key, v.kind, v.intValue, v.floatValue});
    std::sort(out.begin(), out.end(), [](const StoreWrite& a, const StoreWrite& b) { return a.key < b.key; });
    return out;
}

}  // namespace platform
