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
    // One share of the slices per thread, each with its next slice: loop number above, index below.
    std::vector<std::atomic<std::uint64_t>> cursors_;
    std::atomic<std::uint64_t> started_{0};  // the loop last started
    std::atomic<int> done_{0};            // slices of the current loop finished
    bool quit_ = false;

    int rangeEnd(int count, int range) const;
    bool take(std::uint64_t loop, int count, int range, int& index);
    void drain(const Job& job, int thread);
    void work(int thread);
    std::uint64_t loopStarted();
};

}  // namespace platform::detail
