// WorkerPool: workers spin briefly between the loops of one physics step (a step runs
// several short loops back to back) and sleep on a condition variable between steps.
#include "platform/physics/detail/worker_pool.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IRONSHIFT_PAUSE() _mm_pause()
#else
#define IRONSHIFT_PAUSE() std::this_thread::yield()
#endif

namespace platform::detail {

namespace {
constexpr int kSpins = 4000;  // about 20-40 microseconds before a worker goes to sleep
}

WorkerPool::WorkerPool(int threads) {
    for (int t = 1; t < threads; ++t) workers_.emplace_back([this, t] { work(t); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void WorkerPool::drain(int thread) {
    for (int i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) (*body_)(i, thread);
}

void WorkerPool::run(int n, const std::function<void(int, int)>& body) {
    if (n <= 0) return;
    if (workers_.empty() || n == 1) {
        for (int i = 0; i < n; ++i) body(i, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        body_ = &body;
        count_ = n;
        next_.store(0);
        busy_.store(static_cast<int>(workers_.size()));
        generation_.fetch_add(1);
    }
    wake_.notify_all();
    drain(0);
    for (int spin = 0; spin < kSpins && busy_.load() != 0; ++spin) IRONSHIFT_PAUSE();
    if (busy_.load() != 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_.load() == 0; });
    }
    body_ = nullptr;
}

void WorkerPool::work(int thread) {
    std::uint64_t seen = 0;
    for (;;) {
        for (int spin = 0; spin < kSpins && generation_.load() == seen; ++spin) IRONSHIFT_PAUSE();
        if (generation_.load() == seen) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || generation_.load() != seen; });
            if (quit_) return;
        }
        seen = generation_.load();
        drain(thread);
        if (busy_.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace platform::detail
