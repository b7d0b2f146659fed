// Private to the physics backend: the Bullet world and what each scene collider
// or body became in it. Never included by game code.
//
// Everything the world steps through is kept in the order it was built, never in an
// order taken from addresses: the same scene and inputs give the same simulation in
// every build and process.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.h"
#include "platform/physics/detail/contact_dispatcher.h"
#include "platform/physics/detail/key_index.h"
#include "platform/physics/detail/step_world.h"
#include "platform/physics/detail/worker_pool.h"
#include "platform/physics/physics_types.h"

namespace platform {
class Collider;
class Rigidbody;
class WheelCollider;
class PhysicsSystem;
}  // namespace platform

namespace platform::detail {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(glm::vec3 p, glm::quat q) { return btTransform(toBt(q), toBt(p)); }

// Boxes, spheres, capsules and planes of the same size share one Bullet shape.
class ShapeCache {
public:
    using Key = std::tuple<int, float, float, float, int>;  // kind, three sizes, axis
    std::shared_ptr<btCollisionShape> find(const Key& key) const;
    void keep(const Key& key, const std::shared_ptr<btCollisionShape>& shape);

private:
    mutable std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
};

// A built Bullet shape and the data it points into.
struct ShapeHolder {
    std::shared_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    btTransform offset = btTransform::getIdentity();  // the shape's frame in the collider object's frame
    float volume = 0.0f;
};

// Builds the shape for a collider description at a world scale. Null shape for an empty mesh.
ShapeHolder buildShape(const ShapeDesc& desc, glm::vec3 scale, ShapeCache& cache);

enum class RecordKind {
    Static,    // a collider with no body: one fixed object
    Body,      // a Rigidbody: its solid colliders as one shape
    Follower,  // a trigger under a Rigidbody: a kinematic object that tracks its collider
};

struct VehicleRecord;
struct World;

struct BodyRecord {
    RecordKind kind = RecordKind::Static;
    std::size_t index = 0;             // place in World::records
    Collider* collider = nullptr;      // Static, Follower
    Rigidbody* rigidbody = nullptr;    // Body: its component; Follower: the body it rides on
    std::vector<Collider*> children;   // Body: compound child index -> collider (null once gone)
    std::vector<std::uint64_t> childVersions;
    std::vector<ShapeHolder> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<VehicleRecord> vehicle;
    World* world = nullptr;
    glm::vec3 com{0.0f};               // Body: centre of mass in the object's space
    btVector3 gravity{0, -9.81f, 0};
    glm::vec3 movedPosition{0.0f};     // a kinematic move carried out this step
    glm::quat movedRotation{1, 0, 0, 0};
    bool moved = false;
    glm::vec3 builtScale{1.0f};
    std::uint64_t seenVersion = ~0ull;
    std::uint64_t builtRevision = 0;
    btVector3 preLinear{0, 0, 0};      // velocities before step `preStep` (for impact speeds)
    btVector3 preAngular{0, 0, 0};
    std::uint64_t preStep = ~0ull;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;              // simulated (Body, not kinematic)
};

// The wheels of one car on Bullet's raycast vehicle.
struct VehicleRecord {
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelCollider*> wheels;
    std::vector<float> lastRotation;
};

// Decides which pairs of objects may touch: layers, ignored pairs, statics.
struct PairFilter : btOverlapFilterCallback {
    const std::uint32_t* layerMasks = nullptr;
    const std::unordered_set<std::uint64_t>* ignored = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Whether a query or contact may include this object.
bool passesLayer(const BodyRecord* rec, std::uint32_t layerMask, bool ignoreTriggers);

struct PairState {
    std::uint64_t key = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

// A contact close enough to touch, found by the events' scan of the manifolds: the collider
// pair it joins and where it is (manifold and point index).
struct Touch {
    std::uint64_t key = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    int manifold = 0;
    int point = 0;
    bool trigger = false;
};

// The collider pairs touching after a step, in the order they were found.
struct Touching {
    std::vector<PairState> list;
    KeyIndex at;  // key -> place in list

    bool has(std::uint64_t key) const { return at.find(key) != KeyIndex::kNone; }
    // The pair's state, added at the end when new.
    PairState& add(std::uint64_t key, bool& fresh);
    void clear();
    void swap(Touching& other) noexcept;
    // Drops every pair for which drop(pair) is true, keeping the order of the rest.
    template <class F>
    void dropIf(F&& drop) {
        std::vector<PairState> kept;
        for (PairState& p : list)
            if (!drop(p)) kept.push_back(std::move(p));
        list = std::move(kept);
        at.clear();
        for (std::uint32_t i = 0; i < list.size(); ++i) at.insert(list[i].key, i);
    }
};

// Components waiting to be (re)built, in the order they asked; pointers serve only as keys.
template <class T>
class BuildQueue {
public:
    void insert(T* item) {
        if (members_.insert(item).second) order_.push_back(item);
    }
    void erase(T* item) { members_.erase(item); }
    bool empty() const { return members_.empty(); }
    // The queued items in order, and an empty queue.
    std::vector<T*> take() {
        std::vector<T*> out;
        out.reserve(members_.size());
        for (T* item : order_)
            if (members_.erase(item)) out.push_back(item);
        order_.clear();
        members_.clear();
        return out;
    }

private:
    std::vector<T*> order_;
    std::unordered_set<T*> members_;
};

// Bullet's pools of contact manifolds and pair algorithms: a quarter of its default 4096 each
// (touched up front, 4 MB resident whatever the scene); beyond them it allocates as it goes.
inline btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

struct World {
    std::unique_ptr<WorkerPool> pool;  // null: one thread
    btDefaultCollisionConfiguration config{poolSizes()};
    ContactDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;  // Bullet's world wants one; StepWorld solves with its own
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    ShapeCache shapes;
    std::unordered_set<std::uint64_t> ignored;  // collider slot pairs
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> ignoredPartners;  // slot -> the slots it ignores

    std::vector<std::unique_ptr<BodyRecord>> records;  // in build order (a removal moves the last one in)
    std::vector<BodyRecord*> vehicles;                 // the records that carry a car
    int followers = 0;                                 // Follower records (they track their transforms at the push)
    std::unordered_set<Collider*> colliders;           // registered (active and enabled)
    std::unordered_set<Rigidbody*> rigidbodies;
    std::vector<WheelCollider*> wheels;
    BuildQueue<Collider> dirtyColliders;
    BuildQueue<Rigidbody> dirtyBodies;
    bool wheelsDirty = false;
    bool movesPending = false;             // a kinematic move target was set since the last step
    std::vector<Rigidbody*> moved;         // bodies whose move target this step carries out
    std::uint64_t seenChanges = ~0ull;     // Transform::changes() when the records were last looked at

    Touching pairs;    // touching after the last step
    Touching scratch;

    // The write-back's scratch: per slice, the bodies written after the parallel part; per
    // thread, the transform changes it made (each on its own cache line).
    struct alignas(64) ThreadCount {
        std::uint64_t count = 0;
    };
    std::vector<std::vector<BodyRecord*>> heldPoses;
    std::vector<ThreadCount> poseChanges;
    std::vector<std::vector<Touch>> touches;  // the events' scan, per slice of manifolds

    World();
    ~World();

    BodyRecord& add(std::unique_ptr<BodyRecord> record);
    void destroyRecord(BodyRecord* record);  // out of the world and freed (what rested on it wakes)
    // Wakes the sleeping bodies that touch any of these objects: nothing stays asleep on a
    // support that moved or went away.
    void wakeTouching(const std::vector<const btCollisionObject*>& objects);
    bool unloading = false;  // the scene is going: nothing needs waking
    // Uses `threads` threads for the step (1: this one only).
    void setThreads(int threads);
    // The collider behind a contact or hit on obj (child index for compound bodies).
    Collider* colliderOf(const btCollisionObject* obj, int childIndex) const;
};

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

// Rigidbody drag (1/s, per second) to Bullet's damping factor at the fixed step.
float dampingFromDrag(float drag);

}  // namespace platform::detail
