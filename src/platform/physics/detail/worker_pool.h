// Private to the physics backend: a few worker threads that share the slices of a loop with
// the calling thread. Which thread runs which index is never fixed, so a caller that wants
// the same result every time makes every index independent of the others.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {

class WorkerPool {
public:
    // threads counts the calling thread: 1 starts no workers.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls body(i, thread) for every i in [0, n) and returns when all have returned; thread
    // is 0 for the caller and 1.. for the workers (per-thread scratch is chosen by it).
    void run(int n, const std::function<void(int index, int thread)>& body);

    // Gets sleeping workers spinning, ready for loops that come soon (a sleeping worker takes
    // tens of microseconds to wake, longer than some loops last).
    void wake();

    // body(first, last, thread) over [0, n) in slices of perSlice items: on the pool's threads,
    // or on this one when there is no pool (null). Slice i always covers the same items, so a
    // pass that keeps one result per slice can put them together in item order.
    static void forEachSlice(WorkerPool* pool, int n, int perSlice, const std::function<void(int first, int last, int thread)>& body);
    static int sliceCount(int n, int perSlice) { return (n + perSlice - 1) / perSlice; }

private:
    struct Job {
        const std::function<void(int, int)>* body = nullptr;
        int count = 0;
        std::uint64_t loop = 0;  // which run() it is
    };
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Job job_;                             // the latest loop (read under mutex_)
    std::uint64_t loop_ = 0;
    std::uint64_t wakes_ = 0;             // bumped by wake() (under mutex_)
    // One share of the slices per thread, each with its next slice: loop number above, index
    // below. Each on a cache line of its own: a thread taking slices from its share must not
    // take the line away from the others taking from theirs.
    struct alignas(64) Cursor {
        std::atomic<std::uint64_t> next{0};
    };
    std::vector<Cursor> cursors_;
    alignas(64) std::atomic<std::uint64_t> started_{0};  // the loop last started (workers spin on it)
    alignas(64) std::atomic<int> done_{0};               // slices of the current loop finished
    bool quit_ = false;

    int rangeEnd(int count, int range) const;
    bool take(std::uint64_t loop, int count, int range, int& index);
    void drain(const Job& job, int thread);
    void work(int thread);
    std::uint64_t loopStarted();
};

}  // namespace platform::detail
