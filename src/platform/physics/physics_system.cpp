// PhysicsSystem: the fixed step (push, step, write back, events) and settings.
#include "platform/physics/physics_system.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/body_settings.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/phase_clock.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace detail;

PhysicsSystem::PhysicsSystem(PhysicsOptions options) : world_(std::make_unique<World>()) {
    layerMasks_.fill(kAllLayers);
    world_->filter.layerMasks = layerMasks_.data();
    setThreadCount(options.threads);
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive us must not call back.
    for (const auto& rec : world_->records) {
        if (rec->kind == RecordKind::Body) {
            rec->rigidbody->setRecord(nullptr);
            for (Collider* c : rec->children)
                if (c) c->setRecord(nullptr, -1);
        } else if (rec->collider) {
            rec->collider->setRecord(nullptr, -1);
        }
    }
}

PhysicsSystem* PhysicsSystem::current() { return Engine::hasCurrent() ? engine().system<PhysicsSystem>() : nullptr; }

glm::vec3 PhysicsSystem::gravity() const { return toGlm(world_->world.getGravity()); }

void PhysicsSystem::setGravity(glm::vec3 g) {
    world_->world.setGravity(toBt(g));
    for (const auto& rec : world_->records)
        if (rec->kind == RecordKind::Body) {
            rec->gravity = toBt(g);
            applyBodySettings(*rec, *rec->rigidbody);
        }
}

// ---- filtering ----

namespace {
btRigidBody* inBroadphase(Collider& c) {
    BodyRecord* r = c.record();
    return r && r->body && r->body->getBroadphaseHandle() ? r->body.get() : nullptr;
}

// The pair filter runs again for every pair of one of the two (either side's refresh covers
// the pair); only one is refreshed so the other keeps its contacts, a unit firing many shots
// past its own colliders among them. Both wake up.
void refreshPair(World& w, Collider& a, Collider& b) {
    btRigidBody* ba = inBroadphase(a);
    btRigidBody* bb = inBroadphase(b);
    if (ba)
        w.world.refreshBroadphaseProxy(ba);
    else if (bb)
        w.world.refreshBroadphaseProxy(bb);
    if (ba) ba->activate(true);
    if (bb) bb->activate(true);
}
}  // namespace

namespace {
void unlinkPartner(World& w, std::uint32_t slot, std::uint32_t partner) {
    auto it = w.ignoredPartners.find(slot);
    if (it == w.ignoredPartners.end()) return;
    std::erase(it->second, partner);
    if (it->second.empty()) w.ignoredPartners.erase(it);
}
}  // namespace

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    sync();
    World& w = *world_;
    const std::uint32_t sa = a.slotIndex(), sb = b.slotIndex();
    const std::uint64_t key = pairKey(sa, sb);
    if (ignore) {
        if (w.ignored.insert(key).second) {
            w.ignoredPartners[sa].push_back(sb);
            if (sa != sb) w.ignoredPartners[sb].push_back(sa);
        }
    } else if (w.ignored.erase(key)) {
        unlinkPartner(w, sa, sb);
        unlinkPartner(w, sb, sa);
    }
    refreshPair(w, a, b);
}

void PhysicsSystem::colliderDestroyed(Collider& c) {
    // Pairs are keyed by slot; a later collider in the same slot must not inherit them.
    World& w = *world_;
    const std::uint32_t slot = c.slotIndex();
    auto it = w.ignoredPartners.find(slot);
    if (it == w.ignoredPartners.end()) return;
    const std::vector<std::uint32_t> partners = std::move(it->second);
    w.ignoredPartners.erase(it);
    for (std::uint32_t p : partners) {
        w.ignored.erase(pairKey(slot, p));
        unlinkPartner(w, p, slot);
    }
}

bool PhysicsSystem::isCollisionIgnored(const Collider& a, const Collider& b) const {
    return world_->ignored.count(pairKey(a.slotIndex(), b.slotIndex())) != 0;
}

void PhysicsSystem::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto set = [&](int x, int y) {
        if (collide)
            layerMasks_[static_cast<std::size_t>(x)] |= (1u << y);
        else
            layerMasks_[static_cast<std::size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    for (const auto& rec : world_->records)
        if (rec->body && rec->body->getBroadphaseHandle()) world_->world.refreshBroadphaseProxy(rec->body.get());
}

bool PhysicsSystem::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (layerMasks_[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

// ---- the step ----

void PhysicsSystem::sceneUnloading(Engine&, Scene&) {
    unloading_ = true;
    world_->unloading = true;
}

void PhysicsSystem::sceneActivated(Engine&, Scene&) {
    unloading_ = false;
    world_->unloading = false;
    world_->pairs.clear();
}

int PhysicsSystem::threadsForCores(int cores) {
    // One core is left to the rest of the game (and to a software renderer's threads); past
    // four threads the islands of a game scene no longer go faster.
    return cores >= 4 ? std::min(4, cores - 1) : 1;
}

int PhysicsSystem::automaticThreadCount() {
    // The cores this process may run on (taskset narrows them), not all the machine has.
    cpu_set_t set;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = CPU_COUNT(&set);
    return threadsForCores(cores);
}

void PhysicsSystem::setThreadCount(int threads) {
    const int n = threads <= 0 ? automaticThreadCount() : std::min(threads, 16);
    if (n == threadCount()) return;
    world_->setThreads(n);
}

int PhysicsSystem::threadCount() const { return world_->pool ? world_->pool->threads() : 1; }

PhysicsSystem::StepStats PhysicsSystem::lastStep() const {
    const StepWorld& w = world_->world;
    return {w.simulated().size(), w.islandsSolved(), !lastStepRan_};
}

void PhysicsSystem::pushTransforms() {
    World& w = *world_;
    // Nothing moved anywhere since the last look and no kinematic move is waiting: nothing to push.
    if (Transform::changes() == w.seenChanges && !w.movesPending) return;
    w.movesPending = false;
    std::vector<const btCollisionObject*> movedStatics;
    for (std::size_t k = 0; k < w.records.size(); ++k) {
        BodyRecord& r = *w.records[k];
        if (!r.body) continue;
        if (r.kind != RecordKind::Body) {
            const Transform& t = r.collider->transform();
            if (t.version() == r.seenVersion) continue;
            r.seenVersion = t.version();
            if (glm::any(glm::greaterThan(glm::abs(t.lossyScale() - r.builtScale), glm::vec3(1e-5f)))) {
                w.dirtyColliders.insert(r.collider);  // rebuilt at its new size below
                continue;
            }
            r.body->setWorldTransform(toBt(t.position(), t.rotation()) * r.shapes[0].offset);
            if (r.kind == RecordKind::Static) {
                r.body->setInterpolationWorldTransform(r.body->getWorldTransform());
                movedStatics.push_back(r.body.get());
            } else {
                w.world.noteKinematicMove();
            }
            w.world.updateSingleAabb(r.body.get());
            continue;
        }
        Rigidbody& rb = *r.rigidbody;
        const Transform& t = rb.transform();
        glm::vec3 p;
        glm::quat q;
        if (rb.takeMoveTarget(p, q)) {
            // Put elsewhere by game code before this move (a path follower placing its car at
            // the path's start, then moving on): the move starts from there.
            if (t.version() != r.seenVersion && !r.dynamic)
                r.body->setInterpolationWorldTransform(toBt(t.position() + t.rotation() * r.com, t.rotation()));
            r.body->setWorldTransform(toBt(p + q * r.com, q));
            r.movedPosition = p;
            r.movedRotation = q;
            r.moved = true;
            w.moved.push_back(&rb);
            if (r.dynamic)
                r.body->activate(true);
            else
                w.world.noteKinematicMove();
        } else if (t.version() != r.seenVersion) {
            // Moved by game code: a teleport. A dynamic body keeps its velocity; a kinematic one
            // arrives still (its speed comes from its moves, and a jump across the city taken as
            // one step's motion would throw whatever it lands beside).
            r.seenVersion = t.version();
            r.body->setWorldTransform(toBt(t.position() + t.rotation() * r.com, t.rotation()));
            r.body->setInterpolationWorldTransform(r.body->getWorldTransform());
            if (r.dynamic)
                r.body->activate(true);
            else
                w.world.noteKinematicMove();
            w.world.updateSingleAabb(r.body.get());
        }
        // A part moved relative to its body (crouch, a re-parented part): rebuild the shape.
        for (std::size_t i = 0; i < r.children.size(); ++i) {
            Collider* c = r.children[i];
            if (!c || &c->object() == &rb.object()) continue;
            if (c->transform().version() != r.childVersions[i]) {
                r.childVersions[i] = c->transform().version();
                const btTransform was = r.compound ? r.compound->getChildTransform(static_cast<int>(i)) : btTransform::getIdentity();
                const glm::quat inv = glm::inverse(t.rotation());
                const btTransform now = btTransform(btQuaternion::getIdentity(), toBt(-r.com)) *
                                        toBt(inv * (c->transform().position() - t.position()), inv * c->transform().rotation()) *
                                        r.shapes[i].offset;
                if (!r.compound || (now.getOrigin() - was.getOrigin()).length2() > 1e-10f ||
                    now.getRotation().angleShortestPath(was.getRotation()) > 1e-5f)
                    w.dirtyBodies.insert(&rb);
            }
        }
    }
    w.wakeTouching(movedStatics);
    w.seenChanges = Transform::changes();
}

namespace {
constexpr int kPosesPerSlice = 64;  // bodies per slice of the passes over them here

// A simulated body's new pose in the frame of its object (the body's frame is its centre of mass).
void poseOf(const BodyRecord& r, glm::vec3& p, glm::quat& q) {
    const btTransform& wt = r.body->getWorldTransform();
    q = glm::normalize(toGlm(wt.getRotation()));
    p = toGlm(wt.getOrigin()) - q * r.com;
}

// After the body's transform was written: nothing the game did moved it.
void noteWritten(BodyRecord& r) {
    r.moved = false;
    r.seenVersion = r.rigidbody->transform().version();
    for (std::size_t i = 0; i < r.children.size(); ++i)
        if (r.children[i]) r.childVersions[i] = r.children[i]->transform().version();
}

// Writes a simulated body's pose (or a kinematic move) back to its transform.
void writePose(BodyRecord& r) {
    Transform& t = r.rigidbody->transform();
    if (r.dynamic) {
        glm::vec3 p;
        glm::quat q;
        poseOf(r, p, q);
        t.setPositionAndRotation(p, q);
    } else {
        t.setPositionAndRotation(r.movedPosition, r.movedRotation);
    }
    noteWritten(r);
}

// A body whose transform is alone in changing when it is written: no parent to be relative
// to, no children moving with it. Such bodies are independent and written in parallel.
bool standsAlone(const BodyRecord& r) {
    const SceneObject& o = r.rigidbody->object();
    return r.dynamic && !o.parent() && o.children().empty();
}
}  // namespace

void PhysicsSystem::writeBack() {
    World& w = *world_;
    const std::vector<btRigidBody*>& simulated = w.world.simulated();
    const int n = static_cast<int>(simulated.size());
    // Bodies that stand alone on the pool (each thread counts its transform changes, added
    // after); the others kept back per slice and written afterwards in order, as before.
    const int slices = WorkerPool::sliceCount(n, kPosesPerSlice);
    const bool unchangedSincePush = Transform::changes() == w.seenChanges;
    if (w.heldPoses.size() < static_cast<std::size_t>(slices)) w.heldPoses.resize(static_cast<std::size_t>(slices));
    w.poseChanges.assign(w.pool ? static_cast<std::size_t>(w.pool->threads()) : 1, {});
    WorkerPool::forEachSlice(w.pool.get(), n, kPosesPerSlice, [&](int first, int last, int thread) {
        std::vector<BodyRecord*>& held = w.heldPoses[static_cast<std::size_t>(first / kPosesPerSlice)];
        held.clear();
        std::uint64_t& changes = w.poseChanges[static_cast<std::size_t>(thread)].count;
        for (int i = first; i < last; ++i) {
            auto* r = static_cast<BodyRecord*>(simulated[static_cast<std::size_t>(i)]->getUserPointer());
            if (!r || r->kind != RecordKind::Body) continue;
            if (!standsAlone(*r)) {
                held.push_back(r);
                continue;
            }
            glm::vec3 p;
            glm::quat q;
            poseOf(*r, p, q);
            r->rigidbody->transform().setRootPositionAndRotation(p, q, changes);
            noteWritten(*r);
        }
    });
    for (const World::ThreadCount& c : w.poseChanges) Transform::addChanges(c.count);
    bool allAlone = w.moved.empty();
    for (int s = 0; s < slices; ++s) {
        const std::vector<BodyRecord*>& held = w.heldPoses[static_cast<std::size_t>(s)];
        allAlone = allAlone && held.empty();
        for (BodyRecord* r : held) writePose(*r);
    }
    // Kinematic moves (a rebuilt body has dropped its move: its record is new).
    for (Rigidbody* rb : w.moved)
        if (BodyRecord* r = rb->record(); r && r->moved) writePose(*r);
    w.moved.clear();
    // Nothing moved since the push looked but the bodies written here, each alone in its change
    // and noted as written, and no trigger rides on a body (it would follow at the push): the
    // next push has nothing to find.
    if (unchangedSincePush && allAlone && w.followers == 0) w.seenChanges = Transform::changes();
}

void PhysicsSystem::physicsStep(Engine&, double dt) {
    World& w = *world_;
    PhaseClock clock;
    sync();
    pushTransforms();
    sync();  // anything pushTransforms found out of shape
    pushVehicles();
    w.world.beginStep();
    // Velocities before the step, for the impact speeds of this step's collisions.
    const std::vector<btRigidBody*>& awake = w.world.awakeAtStart();
    WorkerPool::forEachSlice(w.pool.get(), static_cast<int>(awake.size()), kPosesPerSlice, [&](int first, int last, int) {
        for (int i = first; i < last; ++i) {
            const btRigidBody* b = awake[static_cast<std::size_t>(i)];
            auto* r = static_cast<BodyRecord*>(b->getUserPointer());
            if (!r) continue;
            r->preLinear = b->getLinearVelocity();
            r->preAngular = b->getAngularVelocity();
            r->preStep = steps_;
        }
    });
    const double push = clock.lap();
    const bool stepped = w.world.step(static_cast<btScalar>(dt));
    clock.lap();
    lastStepRan_ = stepped;
    times_ = w.world.times();
    times_.push = push;
    writeBack();
    readVehicles(dt);
    times_.writeBack = clock.lap();
    ++steps_;
    deliverEvents(stepped);
    times_.events = clock.lap();
}

}  // namespace platform
