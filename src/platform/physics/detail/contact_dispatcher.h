// Private to the physics backend: Bullet's narrow phase run over the touching pairs on
// several threads. Contact manifolds made or dropped while the pairs run in parallel are
// put into (or taken out of) the manifold list afterwards in pair order, so the list, and
// with it the solver's order, is the same for any thread count and any memory layout.
#pragma once

#include <mutex>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace platform::detail {

class WorkerPool;

class ContactDispatcher : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* config);

    void setPool(WorkerPool* pool);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* dispatcher) override;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;

private:
    // A manifold made or dropped by the pair at `pair`, the seq-th such change of that pair.
    struct Change {
        int pair;
        int seq;
        btPersistentManifold* manifold;
    };
    WorkerPool* pool_ = nullptr;
    bool parallel_ = false;  // inside the pass over the pairs
    std::mutex mutex_;       // Bullet's pools and our change lists while parallel_
    std::vector<std::vector<Change>> made_, dropped_;  // per thread
    std::vector<std::vector<int>> fresh_;              // per thread: new pairs met in the run

    void runPairs(btBroadphasePair* pairs, int first, int last, const btDispatcherInfo& info, int thread);
    void settleChanges();
};

}  // namespace platform::detail
