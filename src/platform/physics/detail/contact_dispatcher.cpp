// ContactDispatcher: the pairs run in parallel; the manifolds made or dropped during the run
// are settled in pair order; then the pairs met for the first time get their collision
// algorithm (which may make manifolds as it is made) and run, one by one in pair order.
#include "platform/physics/detail/contact_dispatcher.h"

#include <algorithm>

#include "platform/physics/detail/worker_pool.h"

namespace platform::detail {

namespace {
constexpr int kPairsPerTask = 48;

// The pair the running thread is working on, and how many manifold changes it has made.
struct Current {
    int pair = -1;
    int seq = 0;
    int thread = 0;
};
thread_local Current current;
}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) { setPool(nullptr); }

void ContactDispatcher::setPool(WorkerPool* pool) {
    pool_ = pool;
    const std::size_t threads = pool ? static_cast<std::size_t>(pool->threads()) : 1;
    made_.assign(threads, {});
    dropped_.assign(threads, {});
    fresh_.assign(threads, {});
}

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    if (!parallel_) return btCollisionDispatcher::getNewManifold(b0, b1);
    std::lock_guard<std::mutex> lock(mutex_);
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    m_manifoldsPtr.pop_back();  // listed later, in pair order
    made_[static_cast<std::size_t>(current.thread)].push_back({current.pair, current.seq++, m});
    return m;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    if (!parallel_) {
        btCollisionDispatcher::releaseManifold(manifold);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    dropped_[static_cast<std::size_t>(current.thread)].push_back({current.pair, current.seq++, manifold});
}

void* ContactDispatcher::allocateCollisionAlgorithm(int size) {
    if (!parallel_) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    std::lock_guard<std::mutex> lock(mutex_);
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void ContactDispatcher::freeCollisionAlgorithm(void* ptr) {
    if (!parallel_) {
        btCollisionDispatcher::freeCollisionAlgorithm(ptr);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

void ContactDispatcher::runPairs(btBroadphasePair* pairs, int first, int last, const btDispatcherInfo& info, int thread) {
    current.thread = thread;
    for (int i = first; i < last; ++i) {
        btBroadphasePair& pair = pairs[i];
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!needsCollision(o0, o1)) continue;
        if (!pair.m_algorithm) {  // a new pair: its algorithm is made afterwards, in order
            fresh_[static_cast<std::size_t>(thread)].push_back(i);
            continue;
        }
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        btManifoldResult result(&w0, &w1);
        current.pair = i;
        current.seq = 0;
        pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    }
    current.pair = -1;
}

void ContactDispatcher::settleChanges() {
    std::vector<Change> made, dropped;
    for (auto& v : made_) {
        made.insert(made.end(), v.begin(), v.end());
        v.clear();
    }
    for (auto& v : dropped_) {
        dropped.insert(dropped.end(), v.begin(), v.end());
        v.clear();
    }
    const auto byPair = [](const Change& a, const Change& b) { return a.pair != b.pair ? a.pair < b.pair : a.seq < b.seq; };
    std::sort(made.begin(), made.end(), byPair);
    std::sort(dropped.begin(), dropped.end(), byPair);
    for (const Change& c : made) {
        c.manifold->m_index1a = m_manifoldsPtr.size();
        m_manifoldsPtr.push_back(c.manifold);
    }
    for (const Change& c : dropped) btCollisionDispatcher::releaseManifold(c.manifold);
}

void ContactDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info, btDispatcher* dispatcher) {
    // Anything but plain discrete detection with Bullet's own near callback goes Bullet's way.
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || getNearCallback() != &btCollisionDispatcher::defaultNearCallback) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    const int count = pairCache->getNumOverlappingPairs();
    btBroadphasePair* pairs = pairCache->getOverlappingPairArrayPtr();
    // Parallel: every pair that has its algorithm, on its own; manifold changes are held back
    // and settled in pair order.
    parallel_ = true;
    WorkerPool::forEachSlice(pool_, count, kPairsPerTask, [&](int first, int last, int thread) { runPairs(pairs, first, last, info, thread); });
    parallel_ = false;
    settleChanges();
    // Serial, in pair order: the pairs met for the first time get their algorithm and run.
    std::vector<int> fresh;
    for (auto& v : fresh_) {
        fresh.insert(fresh.end(), v.begin(), v.end());
        v.clear();
    }
    std::sort(fresh.begin(), fresh.end());
    for (int i : fresh) {
        btBroadphasePair& pair = pairs[i];
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        pair.m_algorithm = findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) continue;
        btManifoldResult result(&w0, &w1);
        pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    }
}

}  // namespace platform::detail
