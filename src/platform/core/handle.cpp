// The process-wide slot table behind handles.
#include "platform/core/handle.h"

#include <cassert>

namespace platform {

// Lends slot numbers to tracked objects and takes them back when they die, reusing the last freed
// slot first.
LifetimeTable& LifetimeTable::instance() {
    static LifetimeTable table;
    return table;
}

std::uint32_t LifetimeTable::acquire(Tracked* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    // The generation stays as release() left it: a handle made at generation 1 now meets 2 and
    // reads null.
    slots_[index].target = target;
    return index;
}

void LifetimeTable::release(std::uint32_t index) {
    assert(index < slots_.size() && slots_[index].target && "handle slot released twice");
    Slot& s = slots_[index];
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is reserved for empty handles
    free_.push_back(index);
}

}  // namespace platform
