// Private to the physics backend: 64-bit keys to small numbers in one flat table that is
// reused step after step (the touching pairs are found again every step, and a node per
// pair from std::unordered_map cost more than finding them).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace platform::detail {

class KeyIndex {
public:
    static constexpr std::uint32_t kNone = ~0u;

    // The value stored for key, or kNone.
    std::uint32_t find(std::uint64_t key) const {
        if (used_ == 0) return kNone;
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == kEmpty) return kNone;
        }
    }
    // Stores value for key unless key is already there; returns what key holds now.
    std::uint32_t insert(std::uint64_t key, std::uint32_t value) {
        if ((used_ + 1) * 2 > keys_.size()) grow();
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == kEmpty) {
                keys_[i] = key;
                values_[i] = value;
                ++used_;
                return value;
            }
        }
    }
    void clear() {
        if (used_ == 0) return;
        std::fill(keys_.begin(), keys_.end(), kEmpty);
        used_ = 0;
    }
    void swap(KeyIndex& other) noexcept {
        keys_.swap(other.keys_);
        values_.swap(other.values_);
        std::swap(mask_, other.mask_);
        std::swap(shift_, other.shift_);
        std::swap(used_, other.used_);
    }

private:
    static constexpr std::uint64_t kEmpty = ~0ull;  // never a pair key: the lower slot always comes first
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t mask_ = 0;
    int shift_ = 63;  // 64 - log2(table size)
    std::size_t used_ = 0;

    // The product's top bits: they depend on every bit of the key. (Lower bits of the product
    // see only the key's lower half, the pair's second slot, so the pairs of one collider all
    // started at one place and the probes ran long.)
    std::size_t slot(std::uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void grow() {
        std::vector<std::uint64_t> keys = std::move(keys_);
        std::vector<std::uint32_t> values = std::move(values_);
        const std::size_t size = keys.empty() ? 64 : keys.size() * 2;
        keys_.assign(size, kEmpty);
        values_.assign(size, 0);
        mask_ = size - 1;
        shift_ = 64 - std::countr_zero(size);
        used_ = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty) insert(keys[i], values[i]);
    }
};

}  // namespace platform::detail
