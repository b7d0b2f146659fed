// Scheduler: named operations run after N seconds of game time.
// A record is (due time, order, owner handle, operation). Due records run in one
// phase of the frame; equal due times run in scheduling order; a dead owner's
// records are dropped; records added while the phase runs wait for the next pass.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/operation.h"

namespace platform {

class Scheduler {
public:
    // Runs op on target at game time `due`.
    void schedule(double due, Component& target, const Operation& op, OpArg arg);
    // Engine-side work owned by a tracked target (e.g. a delayed destroy): dropped if the owner dies.
    void scheduleAction(double due, Tracked& owner, std::function<void()> action);

    // Runs every record due at or before `now` that existed when the pass began.
    void runDue(double now);

    std::size_t pending() const { return heap_.size(); }
    void clear();
    void dropDead();  // forgets records whose owner is gone (after a scene change)

private:
    // The heap holds small keys; what to run sits in a slot table beside it.
    struct Key {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
    };
    struct Later {
        bool operator()(const Key& a, const Key& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
    };
    struct Payload {
        Ref<Tracked> owner;
        const Operation* op = nullptr;  // null for an action
        OpArg arg;
        std::function<void()> action;
    };
    std::vector<Key> heap_;
    std::vector<Payload> payloads_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextOrder_ = 0;

    void push(double due, Payload p);
};

}  // namespace platform
