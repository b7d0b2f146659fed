// WorkerPool: workers spin briefly between the loops of one physics step (a step runs
// several short loops back to back) and sleep on a condition variable between steps. The
// caller never waits for a worker that has not started: it takes the slices itself, and a
// loop is over when every slice is done, however many workers joined in.
#include "platform/physics/detail/worker_pool.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IRONSHIFT_PAUSE() _mm_pause()
#else
#define IRONSHIFT_PAUSE() std::this_thread::yield()
#endif

namespace platform::detail {

namespace {
constexpr int kSpins = 4000;  // about 20-40 microseconds before a worker goes to sleep
constexpr int kLoopBits = 32;  // tickets: the loop's number above, the slice's index below
}  // namespace

WorkerPool::WorkerPool(int threads) : cursors_(static_cast<std::size_t>(std::max(1, threads))) {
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

int WorkerPool::rangeEnd(int count, int range) const {
    const int threads = this->threads();
    return static_cast<int>(static_cast<long long>(count) * (range + 1) / threads);
}

bool WorkerPool::take(std::uint64_t loop, int count, int range, int& index) {
    std::atomic<std::uint64_t>& cursor = cursors_[static_cast<std::size_t>(range)].next;
    const int end = rangeEnd(count, range);
    std::uint64_t ticket = cursor.load();
    for (;;) {
        if ((ticket >> kLoopBits) != loop) return false;  // a later loop's ticket: not ours
        const auto i = static_cast<int>(ticket & 0xffffffffu);
        if (i >= end) return false;
        if (cursor.compare_exchange_weak(ticket, ticket + 1)) {
            index = i;
            return true;
        }
    }
}

void WorkerPool::drain(const Job& job, int thread) {
    // Its own share first (the same slices fall to the same thread step after step, so their
    // data stays in that core's cache), then whatever the others have not started.
    const int threads = this->threads();
    for (int k = 0; k < threads; ++k) {
        const int range = (thread + k) % threads;
        for (int i = 0; take(job.loop, job.count, range, i);) {
            (*job.body)(i, thread);
            done_.fetch_add(1);
        }
    }
}

void WorkerPool::run(int n, const std::function<void(int, int)>& body) {
    if (n <= 0) return;
    if (workers_.empty() || n == 1) {
        for (int i = 0; i < n; ++i) body(i, 0);
        return;
    }
    Job job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job = Job{&body, n, ++loop_};
        job_ = job;
        done_.store(0);
        for (int r = 0; r < threads(); ++r)
            cursors_[static_cast<std::size_t>(r)].next.store((job.loop << kLoopBits) | static_cast<std::uint64_t>(r == 0 ? 0 : rangeEnd(n, r - 1)));
        started_.store(job.loop);
    }
    wake_.notify_all();
    drain(job, 0);
    // Every slice taken is being run by someone; wait for the last of them.
    while (done_.load() != n) IRONSHIFT_PAUSE();
}

void WorkerPool::forEachSlice(WorkerPool* pool, int n, int perSlice, const std::function<void(int, int, int)>& body) {
    const int slices = sliceCount(n, perSlice);
    auto slice = [&](int i, int thread) { body(i * perSlice, std::min(n, (i + 1) * perSlice), thread); };
    if (pool)
        pool->run(slices, slice);
    else
        for (int i = 0; i < slices; ++i) slice(i, 0);
}

void WorkerPool::wake() {
    if (workers_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++wakes_;
    }
    wake_.notify_all();
}

void WorkerPool::work(int thread) {
    std::uint64_t seen = 0, seenWakes = 0;
    for (;;) {
        for (int spin = 0; spin < kSpins && loopStarted() == seen; ++spin) IRONSHIFT_PAUSE();
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || job_.loop != seen || wakes_ != seenWakes; });
            if (quit_) return;
            seenWakes = wakes_;
            job = job_;
        }
        if (job.loop == seen) continue;  // only woken: spin for what comes
        seen = job.loop;
        drain(job, thread);
    }
}

std::uint64_t WorkerPool::loopStarted() { return started_.load(); }

}  // namespace platform::detail
