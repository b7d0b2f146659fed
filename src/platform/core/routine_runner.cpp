// RoutineRunner: resumes routines after their waits; frames are destroyed only
// when no routine is executing, so a routine may stop itself safely.
#include "platform/core/routine_runner.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_time.h"
#include "platform/services/log.h"

namespace platform {

// Owns the coroutine frames of started routines and drives them from wait to wait. start() runs a
// routine to its first wait, and resumeDue() later resumes those whose wait is over, both through
// step(). Stopping only marks an entry; reap() destroys the marked frames afterwards, since a
// routine may be stopped from inside its own body.
RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

void RoutineRunner::start(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return;
    // release() moves ownership of the frame into the list, so the Routine's destructor no longer
    // destroys it.
    entries_.push_back({routine.release(), Ref<Component>(&owner), &owner.object(), std::string(name)});
    // Index, not reference: the routine may start others and grow the list.
    const std::size_t index = entries_.size() - 1;
    step(entries_[index]);
    reapIfIdle();
}

void RoutineRunner::step(Entry& e) {
    auto handle = e.handle;  // e may move while the routine runs
    // Goes above 1 when a running routine starts another, as start() steps the new one at once.
    ++depth_;
    handle.resume();
    --depth_;
    // entries_ may have grown during the resume; find our entry again by handle.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.handle == handle; });
    if (it == entries_.end()) return;
    Entry& self = *it;
    auto& promise = handle.promise();
    if (promise.error) {
        // The promise caught the exception inside the coroutine; it is thrown again here only to
        // read its message.
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            diag::error("routine", std::string("routine '") + self.name + "' failed: " + ex.what());
        } catch (...) {
            diag::error("routine", "routine '" + self.name + "' failed");
        }
        promise.error = nullptr;
        self.stopped = true;
        return;
    }
    if (handle.done()) {
        self.stopped = true;
        return;
    }
    // The awaiter has stored what to wait for; the wait is measured from these three clock
    // readings.
    self.waitFrame = time_.frameCount();
    self.waitGameStart = time_.time();
    self.waitRealStart = time_.realTime();
}

bool RoutineRunner::due(const Entry& e) const {
    // A wait begun in frame 10 is first looked at in frame 11, even waitSeconds(0).
    if (time_.frameCount() <= e.waitFrame) return false;
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        // The tolerance absorbs rounding, so five 0.02 s frames satisfy a 0.1 s wait.
        case WaitKind::GameSeconds: return time_.time() - e.waitGameStart + 1e-9 >= w.seconds;
        case WaitKind::RealSeconds: return time_.realTime() - e.waitRealStart + 1e-9 >= w.seconds;
        case WaitKind::Until: return !w.condition || w.condition();
    }
    return true;
}

void RoutineRunner::resumeDue() {
    resuming_ = true;
    // Routines started during this pass already ran up to their first wait.
    const std::size_t count = entries_.size();
    // Entries are indexed afresh each time because step() may grow the list and move them.
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].stopped) continue;
        if (!entries_[i].owner) {
            entries_[i].stopped = true;
            continue;
        }
        if (!due(entries_[i])) continue;
        step(entries_[i]);
    }
    resuming_ = false;
    reap();
}

void RoutineRunner::stop(const Component& owner, std::string_view name) {
    for (Entry& e : entries_)
        if (!e.stopped && e.owner.get() == &owner && e.name == name) e.stopped = true;
    reapIfIdle();
}

void RoutineRunner::stopAll(const Component& owner) {
    for (Entry& e : entries_)
        if (e.owner.get() == &owner) e.stopped = true;
    reapIfIdle();
}

void RoutineRunner::stopAllOn(const SceneObject& object) {
    for (Entry& e : entries_)
        if (e.object == &object) e.stopped = true;
    reapIfIdle();
}

void RoutineRunner::stopEverything() {
    for (Entry& e : entries_) e.stopped = true;
    reapIfIdle();
}

void RoutineRunner::reap() {
    // The stable partition keeps the surviving routines in the order they were started, which is
    // also their resume order.
    auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
    for (auto it = dead; it != entries_.end(); ++it) it->handle.destroy();
    entries_.erase(dead, entries_.end());
}

std::size_t RoutineRunner::running() const {
    // Marked entries that still await reap() do not count, so they do not hold up
    // Engine::saveState().
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace platform
