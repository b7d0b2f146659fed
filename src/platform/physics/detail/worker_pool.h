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

private:
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int)>* body_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> busy_{0};
    std::atomic<std::uint64_t> generation_{0};
    bool quit_ = false;

    void work(int thread);
    void drain(int thread);
};

}  // namespace platform::detail
