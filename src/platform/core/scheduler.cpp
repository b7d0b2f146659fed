// Scheduler: a binary heap of scheduled calls ordered by (due, order).
#include "platform/core/scheduler.h"

#include <algorithm>

namespace platform {

// Keeps a min-heap of small keys, each naming a slot in a side table that holds what to run, so
// heap moves never shift the callbacks. push reuses a freed slot or appends one, runDue pops keys
// in (due, order) sequence, and dropDead filters heap and table together.
void Scheduler::push(double due, Payload p) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        payloads_[slot] = std::move(p);
    } else {
        slot = static_cast<std::uint32_t>(payloads_.size());
        payloads_.push_back(std::move(p));
    }
    heap_.push_back({due, nextOrder_++, slot});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::schedule(double due, Component& target, const Operation& op, OpArg arg) {
    push(due, {Ref<Tracked>(&target), &op, std::move(arg), {}});
}

void Scheduler::scheduleAction(double due, Tracked& owner, std::function<void()> action) {
    push(due, {Ref<Tracked>(&owner), nullptr, {}, std::move(action)});
}

void Scheduler::runDue(double now) {
    // With nextOrder_ at 7, orders 0 to 6 may run; a record a callback adds gets 7 and waits.
    const std::uint64_t passLimit = nextOrder_;
    while (!heap_.empty()) {
        const Key top = heap_.front();
        // New records have due >= now, so a new one on top means nothing older is due.
        if (top.due > now || top.order >= passLimit) break;
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
        // Moved out and its slot freed before the call, since the call may push, which can refill
        // this slot or reallocate payloads_.
        Payload p = std::move(payloads_[top.slot]);
        payloads_[top.slot] = Payload{};
        freeSlots_.push_back(top.slot);
        Tracked* owner = p.owner.get();
        if (!owner) continue;  // its behaviour is gone
        if (p.op)
            callOperation(*p.op, *static_cast<Component*>(owner), p.arg);
        else if (p.action)
            p.action();
    }
}

void Scheduler::dropDead() {
    auto dead = [&](const Key& k) {
        if (payloads_[k.slot].owner) return false;
        payloads_[k.slot] = Payload{};
        freeSlots_.push_back(k.slot);
        return true;
    };
    heap_.erase(std::remove_if(heap_.begin(), heap_.end(), dead), heap_.end());
    // remove_if keeps the survivors but not the heap order that push_heap and pop_heap require.
    std::make_heap(heap_.begin(), heap_.end(), Later{});
}

void Scheduler::clear() {
    heap_.clear();
    payloads_.clear();
    freeSlots_.clear();
}

}  // namespace platform
