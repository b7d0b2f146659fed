// Scheduler: a binary heap of scheduled calls ordered by (due, order).
#include "platform/core/scheduler.h"

#include <algorithm>

namespace platform {

void Scheduler::push(Record r) {
    heap_.push_back(std::move(r));
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::schedule(double due, Component& target, const Operation& op, OpArg arg) {
    push({due, nextOrder_++, Ref<Tracked>(&target), &op, std::move(arg), {}});
}

void Scheduler::scheduleAction(double due, Tracked& owner, std::function<void()> action) {
    push({due, nextOrder_++, Ref<Tracked>(&owner), nullptr, {}, std::move(action)});
}

void Scheduler::runDue(double now) {
    const std::uint64_t passLimit = nextOrder_;
    while (!heap_.empty()) {
        const Record& top = heap_.front();
        // New records have due >= now, so a new one on top means nothing older is due.
        if (top.due > now || top.order >= passLimit) break;
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Record r = std::move(heap_.back());
        heap_.pop_back();
        Tracked* owner = r.owner.get();
        if (!owner) continue;  // its behaviour is gone
        if (r.op)
            callOperation(*r.op, *static_cast<Component*>(owner), r.arg);
        else if (r.action)
            r.action();
    }
}

void Scheduler::dropDead() {
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), [](const Record& r) { return !r.owner; }), heap_.end());
    std::make_heap(heap_.begin(), heap_.end(), Later{});
}

}  // namespace platform
