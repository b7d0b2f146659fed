// Private to the physics backend: the Bullet world with our own fixed step. Bullet's own
// step visits every body several times per step (gravity, prediction, bounds, activation),
// builds islands from bounding-box overlaps (so a grid of neighbours that never touch is
// one island and never sleeps) and solves islands one after another. Ours:
//   - visits only the bodies that are awake (a settled world costs one scan, and a world
//     with nothing awake and nothing moved skips the step entirely);
//   - builds islands from contacts that touch, so each settled group sleeps on its own;
//   - solves islands in batches whose make-up never depends on the thread count, on as many
//     worker threads as it was given (Debian's Bullet is built without BT_THREADSAFE, so
//     Bullet's own multi-threaded world would run serially with no-op locks);
//   - orders everything by the order bodies were added, never by addresses.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_types.h"

namespace platform::detail {

class WorkerPool;

// When a body counts as at rest and how long it must stay so before its island sleeps.
// A body that keeps speeding up while slow (tipping over an edge) is not at rest.
struct SleepSettings {
    float linear = 0.15f;   // m/s
    float angular = 0.25f;  // rad/s
    float time = 0.2f;      // s: every body of the island below both for this long
};

class StepWorld : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);
    ~StepWorld() override;

    // Worker threads for the island solves and the per-body passes (null: this thread only).
    void setPool(WorkerPool* pool);

    // Kinematic bodies are listed as they come and go (Bullet keeps them with the statics).
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    const SleepSettings& sleep() const { return sleep_; }
    void setSleep(const SleepSettings& s) { sleep_ = s; }

    // Something kinematic was moved since the last step: the step cannot be skipped.
    void noteKinematicMove() { mustStep_ = true; }

    // Begins a step: lists the dynamic bodies awake now (awakeAtStart()).
    void beginStep();
    // Runs the step begun by beginStep(). False when nothing was awake and nothing was moved
    // or added: the step was skipped and the world is exactly as it was.
    bool step(btScalar dt);

    // The dynamic bodies the last step simulated (awake at its start or woken during it),
    // in the order they were added.
    const std::vector<btRigidBody*>& simulated() const { return simulated_; }
    // The dynamic bodies awake when the last step began.
    const std::vector<btRigidBody*>& awakeAtStart() const { return awake_; }

    // Islands the last step solved and how many bodies they held (for tests and benches).
    int islandsSolved() const { return islandsSolved_; }
    // Where the last step's time went (its parts from prepare to integrate).
    const StepTimes& times() const { return times_; }

private:
    struct Island {
        int first = 0, bodyCount = 0;      // into islandBodies_
        int manifoldFirst = 0, manifoldCount = 0;
        int constraintFirst = 0, constraintCount = 0;
        bool kinematic = false;  // a contact or constraint with a kinematic body
    };
    struct Batch {
        int islandFirst = 0, islandCount = 0;
        bool kinematic = false;  // one of its islands meets a kinematic body
    };
    struct Facts {
        bool awake = false;     // a body is active (not waiting to sleep), or a moving kinematic body touches it
        bool anyAwake = false;  // some body is not asleep
        bool touches = false;   // it rests on something: only then may it fall asleep
        bool kinematic = false; // it meets a kinematic body (a contact or a constraint)
        int bodies = 0, manifolds = 0, constraints = 0;
    };

    SleepSettings sleep_;
    WorkerPool* pool_ = nullptr;
    bool mustStep_ = true;  // a kinematic move or a new body since the last step
    bool tagsValid_ = false;  // island tags match the places in m_nonStaticRigidBodies
    int islandsSolved_ = 0;
    StepTimes times_;

    std::vector<btRigidBody*> awake_;
    std::vector<btRigidBody*> kinematic_;
    std::vector<btRigidBody*> simulated_;
    std::vector<btCollisionObject*> islandBodies_;
    std::vector<btPersistentManifold*> islandManifolds_;
    std::vector<btTypedConstraint*> islandConstraints_;
    std::vector<Island> islands_;
    std::vector<Batch> batches_;
    std::vector<int> freeBatches_, kinematicBatches_;  // batches_ by whether they meet kinematic bodies
    std::vector<int> parent_;  // union-find over m_nonStaticRigidBodies indices
    std::vector<int> islandOf_;
    struct Rest {
        btScalar pace = 0;  // its speed against the sleep thresholds at the last step
        int rising = 0;     // steps in a row that pace grew
    };
    std::vector<Rest> rest_;  // by island tag
    std::vector<Facts> facts_;
    std::vector<int> slot_;
    std::vector<btRigidBody*> plain_, swept_;
    std::vector<std::vector<btRigidBody*>> picked_;  // collect()'s finds, per slice
    std::vector<std::unique_ptr<btSequentialImpulseConstraintSolver>> solvers_;  // one per thread

    // Runs pick(body) over bodies[0, n) on the pool; out lists, in order, those it was true for.
    template <class Pick>
    void collect(btRigidBody* const* bodies, int n, std::vector<btRigidBody*>& out, const Pick& pick);
    void updateBounds();
    void buildIslands();
    void solveIslands();
    void updateSleep(btRigidBody* body, btScalar dt);
    int findRoot(int i);
    void unite(int a, int b);
};

}  // namespace platform::detail
