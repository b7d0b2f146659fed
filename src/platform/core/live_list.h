// LiveList: the components of one kind that are live right now (they join and leave
// themselves, usually in onEnable / onDisable), for systems that would otherwise search
// the scene tree for them every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"

namespace platform {

// An unordered list of handles with O(1) removal; each member keeps its own slot.
template <class T>
class LiveList {
public:
    void add(T& item, int& slot) {
        if (slot >= 0) return;
        ++version_;
        slot = static_cast<int>(items_.size());
        items_.push_back(Ref<T>(&item));
        slots_.push_back(&slot);
    }
    void remove(int& slot) {
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
        ++version_;
        const auto i = static_cast<std::size_t>(slot);
        items_[i] = items_.back();
        slots_[i] = slots_.back();
        if (items_[i].get()) *slots_[i] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }
    std::size_t size() const { return items_.size(); }
    // Bumped whenever a member joins or leaves.
    std::uint64_t version() const { return version_; }
    // Live members (a member that died without leaving reads null and is skipped).
    template <class F>
    void forEach(F&& f) const {
        for (const Ref<T>& r : items_)
            if (T* t = r.get()) f(*t);
    }
    // The member enabled most recently (highest enableStamp()), or null.
    T* latest() const {
        T* best = nullptr;
        forEach([&](T& t) {
            if (!best || t.enableStamp() > best->enableStamp()) best = &t;
        });
        return best;
    }

private:
    std::vector<Ref<T>> items_;
    std::vector<int*> slots_;  // each member's slot field, kept in step with items_
    std::uint64_t version_ = 0;
};

}  // namespace platform
