// StepWorld: the fixed step over the awake bodies, islands from touching contacts, sleep,
// and the island solves spread over the worker threads.
#include "platform/physics/detail/step_world.h"

#include <algorithm>
#include <numeric>

#include "platform/physics/detail/phase_clock.h"
#include "platform/physics/detail/worker_pool.h"

namespace platform::detail {

namespace {
constexpr int kBodiesPerTask = 128;
// Small islands are solved together until a batch holds this many bodies and manifolds
// (Bullet's own default batch size): one solver call per island costs more than it solves.
constexpr int kBatchSize = 128;

// A slow body that gets faster step after step is tipping over or starting to slide, not
// settling (settling bodies slow down, and jitter goes up and down): after this many steps
// of growing speed its rest starts again.
constexpr int kRisingSteps = 8;
constexpr btScalar kRising = 1.02f;     // pace up by 2 % (speed by 1 %) counts as growing
constexpr btScalar kStill = 1e-6f;      // below this pace (0.1 % of the thresholds) nothing grows

bool moving(const btRigidBody& b) { return !b.getLinearVelocity().fuzzyZero() || !b.getAngularVelocity().fuzzyZero(); }

// Bullet's damping (velocity times (1 - damping)^dt) with the power kept for the last value
// asked: almost every body has the same damping at the same step.
struct DampingFactor {
    btScalar damping = 0, dt = 0, factor = 1;
    btScalar of(btScalar d, btScalar step) {
        if (d != damping || step != dt) {
            damping = d;
            dt = step;
            factor = btPow(btScalar(1) - d, step);
        }
        return factor;
    }
};

void applyDamping(btRigidBody& b, btScalar dt, DampingFactor& linear, DampingFactor& angular) {
    b.setLinearVelocity(b.getLinearVelocity() * linear.of(b.getLinearDamping(), dt));
    b.setAngularVelocity(b.getAngularVelocity() * angular.of(b.getAngularDamping(), dt));
}
}  // namespace

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    setPool(nullptr);
    // Six passes instead of Bullet's ten, and none once every contact is within 1 cm/s of
    // what it needs: a settled contact is solved after one or two.
    getSolverInfo().m_numIterations = 6;
    getSolverInfo().m_leastSquaresResidualThreshold = 1e-4f;
}

StepWorld::~StepWorld() = default;

void StepWorld::setPool(WorkerPool* pool) {
    pool_ = pool;
    solvers_.clear();
    const int threads = pool ? pool->threads() : 1;
    for (int t = 0; t < threads; ++t) solvers_.push_back(std::make_unique<btSequentialImpulseConstraintSolver>());
}

void StepWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->isKinematicObject()) kinematic_.push_back(body);
    tagsValid_ = false;
    mustStep_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->isKinematicObject()) kinematic_.push_back(body);
    tagsValid_ = false;
    mustStep_ = true;
}

void StepWorld::removeRigidBody(btRigidBody* body) {
    kinematic_.erase(std::remove(kinematic_.begin(), kinematic_.end(), body), kinematic_.end());
    // A swept body's contacts made ahead for the next step are no pair's: Bullet drops them
    // only when that step begins. They go with the body, or whatever walks the contacts in
    // between (waking what rested on something removed) would read a freed body.
    int kept = 0;
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        btPersistentManifold* m = m_predictiveManifolds[i];
        if (m->getBody0() == body || m->getBody1() == body)
            m_dispatcher1->releaseManifold(m);
        else
            m_predictiveManifolds[kept++] = m;
    }
    m_predictiveManifolds.resize(kept);
    btDiscreteDynamicsWorld::removeRigidBody(body);
    tagsValid_ = false;
}

template <class Pick>
void StepWorld::collect(btRigidBody* const* bodies, int n, std::vector<btRigidBody*>& out, const Pick& pick) {
    const int slices = WorkerPool::sliceCount(n, kBodiesPerTask);
    if (picked_.size() < static_cast<std::size_t>(slices)) picked_.resize(static_cast<std::size_t>(slices));
    WorkerPool::forEachSlice(pool_, n, kBodiesPerTask, [&](int first, int last, int) {
        std::vector<btRigidBody*>& mine = picked_[static_cast<std::size_t>(first / kBodiesPerTask)];
        mine.clear();
        for (int i = first; i < last; ++i)
            if (pick(*bodies[i])) mine.push_back(bodies[i]);
    });
    out.clear();
    for (int slice = 0; slice < slices; ++slice) out.insert(out.end(), picked_[static_cast<std::size_t>(slice)].begin(), picked_[static_cast<std::size_t>(slice)].end());
}

void StepWorld::beginStep() {
    const int n = m_nonStaticRigidBodies.size();
    collect(n ? &m_nonStaticRigidBodies[0] : nullptr, n, awake_, [](const btRigidBody& b) { return b.isActive() && !b.isStaticOrKinematicObject(); });
}

void StepWorld::updateBounds() {
    for (btRigidBody* b : awake_) updateSingleAabb(b);
    for (btRigidBody* b : kinematic_) updateSingleAabb(b);
}

int StepWorld::findRoot(int i) {
    while (parent_[static_cast<std::size_t>(i)] != i) {
        int& p = parent_[static_cast<std::size_t>(i)];
        p = parent_[static_cast<std::size_t>(p)];  // path halving
        i = p;
    }
    return i;
}

void StepWorld::unite(int a, int b) {
    a = findRoot(a);
    b = findRoot(b);
    if (a == b) return;
    // The smaller index roots the island, so roots never depend on the order of unions.
    if (a < b)
        parent_[static_cast<std::size_t>(b)] = a;
    else
        parent_[static_cast<std::size_t>(a)] = b;
}

void StepWorld::buildIslands() {
    const int n = m_nonStaticRigidBodies.size();
    if (!tagsValid_) {
        // A dynamic body's island tag is its place among the bodies; everything else has none.
        for (int i = 0; i < n; ++i) m_nonStaticRigidBodies[i]->setIslandTag(m_nonStaticRigidBodies[i]->isStaticOrKinematicObject() ? -1 : i);
        for (btRigidBody* k : kinematic_) k->setIslandTag(-1);
        rest_.assign(static_cast<std::size_t>(n), Rest{});
        tagsValid_ = true;
    }
    parent_.resize(static_cast<std::size_t>(n));
    std::iota(parent_.begin(), parent_.end(), 0);

    // Bodies whose contacts touch share an island; so do the two bodies of a constraint.
    const int manifolds = m_dispatcher1->getNumManifolds();
    btPersistentManifold** all = manifolds ? m_dispatcher1->getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = all[i];
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->getIslandTag() >= 0 && b->getIslandTag() >= 0 && a->mergesSimulationIslands() && b->mergesSimulationIslands())
            unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* c = m_constraints[i];
        const int a = c->getRigidBodyA().getIslandTag(), b = c->getRigidBodyB().getIslandTag();
        if (c->isEnabled() && a >= 0 && b >= 0) unite(a, b);
    }

    // Islands in the order of their first body.
    std::vector<Facts>& facts = facts_;
    facts.clear();
    islandOf_.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (b->getIslandTag() < 0) continue;
        int& id = islandOf_[static_cast<std::size_t>(findRoot(i))];
        if (id < 0) {
            id = static_cast<int>(facts.size());
            facts.emplace_back();
        }
        islandOf_[static_cast<std::size_t>(i)] = id;
        Facts& f = facts[static_cast<std::size_t>(id)];
        ++f.bodies;
        const int state = b->getActivationState();
        if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) f.awake = true;
        if (state != ISLAND_SLEEPING) f.anyAwake = true;
    }
    auto islandOfManifold = [&](const btPersistentManifold* m) {
        const int t = m->getBody0()->getIslandTag() >= 0 ? m->getBody0()->getIslandTag() : m->getBody1()->getIslandTag();
        return t >= 0 ? islandOf_[static_cast<std::size_t>(t)] : -1;
    };
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = all[i];
        if (m->getNumContacts() == 0) continue;
        const int id = islandOfManifold(m);
        if (id < 0 || !m_dispatcher1->needsResponse(m->getBody0(), m->getBody1())) continue;
        Facts& f = facts[static_cast<std::size_t>(id)];
        f.touches = true;
        ++f.manifolds;
        // Kinematic bodies never join an island, but one that moves wakes what it touches.
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
            if (o->isKinematicObject()) {
                f.kinematic = true;
                if (moving(*static_cast<const btRigidBody*>(o))) f.awake = true;
            }
    }
    auto islandOfConstraint = [&](const btTypedConstraint* c) {
        const int t = c->getRigidBodyA().getIslandTag() >= 0 ? c->getRigidBodyA().getIslandTag() : c->getRigidBodyB().getIslandTag();
        return c->isEnabled() && t >= 0 ? islandOf_[static_cast<std::size_t>(t)] : -1;
    };
    for (int i = 0; i < m_constraints.size(); ++i)
        if (const int id = islandOfConstraint(m_constraints[i]); id >= 0) {
            Facts& f = facts[static_cast<std::size_t>(id)];
            ++f.constraints;
            if (m_constraints[i]->getRigidBodyA().isKinematicObject() || m_constraints[i]->getRigidBodyB().isKinematicObject()) f.kinematic = true;
        }

    // Sleep or wake whole islands (Bullet's rule: an island sleeps once every body in it has
    // been slow for long enough), then lay the awake ones out for the solver.
    std::vector<int>& slot = slot_;  // island -> its place among the awake islands, or -1
    slot.assign(facts.size(), -1);
    islands_.clear();
    for (std::size_t id = 0; id < facts.size(); ++id) {
        const Facts& f = facts[id];
        if (!f.anyAwake && !f.awake) continue;  // asleep and left alone
        if (!f.awake && f.touches) continue;    // every body waits to sleep: put to sleep below
        slot[id] = static_cast<int>(islands_.size());
        Island isl;
        isl.bodyCount = f.bodies;
        isl.manifoldCount = f.manifolds;
        isl.constraintCount = f.constraints;
        isl.kinematic = f.kinematic;
        islands_.push_back(isl);
    }
    int bodies = 0, ms = 0, cs = 0;
    for (Island& isl : islands_) {
        isl.first = bodies;
        isl.manifoldFirst = ms;
        isl.constraintFirst = cs;
        bodies += isl.bodyCount;
        ms += isl.manifoldCount;
        cs += isl.constraintCount;
        isl.bodyCount = isl.manifoldCount = isl.constraintCount = 0;  // refilled below
    }
    islandBodies_.resize(static_cast<std::size_t>(bodies));
    islandManifolds_.resize(static_cast<std::size_t>(ms));
    islandConstraints_.resize(static_cast<std::size_t>(cs));
    simulated_.clear();
    for (int i = 0; i < n; ++i) {
        const int id = islandOf_[static_cast<std::size_t>(i)];
        if (id < 0) continue;
        btRigidBody* b = m_nonStaticRigidBodies[i];
        const Facts& f = facts[static_cast<std::size_t>(id)];
        const int s = slot[static_cast<std::size_t>(id)];
        if (s < 0) {
            if (f.anyAwake) {  // the island falls asleep now
                b->setActivationState(ISLAND_SLEEPING);
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->setAngularVelocity(btVector3(0, 0, 0));
            }
            continue;
        }
        if (b->getActivationState() == ISLAND_SLEEPING) {  // woken by the rest of its island
            b->setActivationState(WANTS_DEACTIVATION);
            b->setDeactivationTime(0);
        }
        Island& isl = islands_[static_cast<std::size_t>(s)];
        islandBodies_[static_cast<std::size_t>(isl.first + isl.bodyCount++)] = b;
        simulated_.push_back(b);
    }
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = all[i];
        if (m->getNumContacts() == 0) continue;
        const int id = islandOfManifold(m);
        if (id < 0 || slot[static_cast<std::size_t>(id)] < 0 || !m_dispatcher1->needsResponse(m->getBody0(), m->getBody1())) continue;
        Island& isl = islands_[static_cast<std::size_t>(slot[static_cast<std::size_t>(id)])];
        islandManifolds_[static_cast<std::size_t>(isl.manifoldFirst + isl.manifoldCount++)] = m;
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const int id = islandOfConstraint(m_constraints[i]);
        if (id < 0 || slot[static_cast<std::size_t>(id)] < 0) continue;
        Island& isl = islands_[static_cast<std::size_t>(slot[static_cast<std::size_t>(id)])];
        islandConstraints_[static_cast<std::size_t>(isl.constraintFirst + isl.constraintCount++)] = m_constraints[i];
    }

    // Batches: small islands together, in island order (never by thread count).
    batches_.clear();
    int size = 0;
    for (std::size_t i = 0; i < islands_.size(); ++i) {
        if (batches_.empty() || size >= kBatchSize) {
            batches_.push_back({static_cast<int>(i), 0});
            size = 0;
        }
        Batch& batch = batches_.back();
        ++batch.islandCount;
        batch.kinematic = batch.kinematic || islands_[i].kinematic;
        size += islands_[i].bodyCount + islands_[i].manifoldCount;
    }
    // The batches that meet kinematic bodies go one after another in one task, the rest one task each.
    freeBatches_.clear();
    kinematicBatches_.clear();
    for (int b = 0; b < static_cast<int>(batches_.size()); ++b) (batches_[static_cast<std::size_t>(b)].kinematic ? kinematicBatches_ : freeBatches_).push_back(b);
}

void StepWorld::solveIslands() {
    islandsSolved_ = static_cast<int>(islands_.size());
    const btContactSolverInfo& info = getSolverInfo();
    auto solve = [&](int b, int thread) {
        const Batch& batch = batches_[static_cast<std::size_t>(b)];
        const Island& first = islands_[static_cast<std::size_t>(batch.islandFirst)];
        const Island& last = islands_[static_cast<std::size_t>(batch.islandFirst + batch.islandCount - 1)];
        const int bodies = last.first + last.bodyCount - first.first;
        const int manifolds = last.manifoldFirst + last.manifoldCount - first.manifoldFirst;
        const int constraints = last.constraintFirst + last.constraintCount - first.constraintFirst;
        solvers_[static_cast<std::size_t>(thread)]->solveGroup(
            islandBodies_.data() + first.first, bodies, manifolds ? islandManifolds_.data() + first.manifoldFirst : nullptr, manifolds,
            constraints ? islandConstraints_.data() + first.constraintFirst : nullptr, constraints, info, m_debugDrawer, m_dispatcher1);
    };
    // Bullet's solver (built without BT_THREADSAFE) keeps a kinematic body's place among its
    // solver bodies on the body itself while it solves a batch: two batches that meet one
    // kinematic body at once on two threads would read each other's places. Those batches
    // are solved in turn, as on one thread; each leaves the body as it found it.
    const bool chain = !kinematicBatches_.empty();
    auto task = [&](int t, int thread) {
        if (chain && t == 0) {
            for (int b : kinematicBatches_) solve(b, thread);
            return;
        }
        solve(freeBatches_[static_cast<std::size_t>(t - (chain ? 1 : 0))], thread);
    };
    const int n = static_cast<int>(freeBatches_.size()) + (chain ? 1 : 0);
    if (pool_)
        pool_->run(n, task);
    else
        for (int t = 0; t < n; ++t) task(t, 0);
}

void StepWorld::updateSleep(btRigidBody* b, btScalar dt) {
    const int state = b->getActivationState();
    if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) return;
    const btScalar lin = b->getLinearSleepingThreshold(), ang = b->getAngularSleepingThreshold();
    const bool slow = b->getLinearVelocity().length2() < lin * lin && b->getAngularVelocity().length2() < ang * ang;
    // How fast it moves against the thresholds (below 1: slow), and whether that keeps growing.
    const btScalar pace = b->getLinearVelocity().length2() / btMax(lin * lin, SIMD_EPSILON) +
                          b->getAngularVelocity().length2() / btMax(ang * ang, SIMD_EPSILON);
    Rest& rest = rest_[static_cast<std::size_t>(b->getIslandTag())];
    rest.rising = pace > kStill && pace > rest.pace * kRising ? rest.rising + 1 : 0;
    rest.pace = pace;
    if (!slow || rest.rising >= kRisingSteps) {
        b->setDeactivationTime(0);
        b->setActivationState(ACTIVE_TAG);
        rest.rising = 0;
        return;
    }
    b->setDeactivationTime(b->getDeactivationTime() + dt);
    if (state == WANTS_DEACTIVATION || b->getDeactivationTime() > sleep_.time)
        b->setActivationState(WANTS_DEACTIVATION);
    else
        b->setActivationState(ACTIVE_TAG);
}

bool StepWorld::step(btScalar dt) {
    times_ = {};
    if (awake_.empty() && !mustStep_) {
        simulated_.clear();
        islandsSolved_ = 0;
        return false;
    }
    mustStep_ = false;
    PhaseClock clock;
    if (pool_) pool_->wake();  // spinning by the time the narrow phase shares out its pairs

    // Kinematic bodies take their velocity from how they were moved since the last step.
    for (btRigidBody* k : kinematic_) k->saveKinematicState(dt);
    // Gravity and damping, each body on its own; bodies that sweep also predict where they go
    // (their sweeps and predictive contacts need it; anything else meets only what it already
    // nearly touches).
    collect(awake_.data(), static_cast<int>(awake_.size()), swept_, [dt](btRigidBody& b) {
        thread_local DampingFactor linear, angular;
        b.applyGravity();
        applyDamping(b, dt, linear, angular);
        if (b.getCcdSquareMotionThreshold() <= 0) return false;
        b.predictIntegratedTransform(dt, b.getInterpolationWorldTransform());
        return true;
    });
    releasePredictiveContacts();
    if (getDispatchInfo().m_useContinuous && !swept_.empty())
        createPredictiveContactsInternal(swept_.data(), static_cast<int>(swept_.size()), dt);

    times_.prepare = clock.lap();

    btDispatcherInfo& info = getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    info.m_debugDraw = getDebugDrawer();
    updateBounds();
    times_.bounds = clock.lap();
    computeOverlappingPairs();
    times_.broadPhase = clock.lap();
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), info, m_dispatcher1);
    times_.narrowPhase = clock.lap();

    buildIslands();
    times_.islands = clock.lap();
    getSolverInfo().m_timeStep = dt;
    solveIslands();
    times_.solve = clock.lap();

    // Integration: bodies with swept detection sweep through the world, so they go one by one.
    plain_.clear();
    swept_.clear();
    for (btRigidBody* b : simulated_) (b->getCcdSquareMotionThreshold() > 0 ? swept_ : plain_).push_back(b);
    WorkerPool::forEachSlice(pool_, static_cast<int>(plain_.size()), kBodiesPerTask, [&](int first, int last, int) {
        integrateTransformsInternal(plain_.data() + first, last - first, dt);
    });
    if (!swept_.empty()) integrateTransformsInternal(swept_.data(), static_cast<int>(swept_.size()), dt);
    updateActions(dt);
    // Sleep timers of the simulated bodies, then the forces of those awake at the start: each
    // item touches its own body alone.
    const int timers = static_cast<int>(simulated_.size());
    WorkerPool::forEachSlice(pool_, timers + static_cast<int>(awake_.size()), kBodiesPerTask, [&](int first, int last, int) {
        for (int i = first; i < last; ++i)
            if (i < timers)
                updateSleep(simulated_[static_cast<std::size_t>(i)], dt);
            else
                awake_[static_cast<std::size_t>(i - timers)]->clearForces();
    });
    times_.integrate = clock.lap();
    return true;
}

}  // namespace platform::detail
