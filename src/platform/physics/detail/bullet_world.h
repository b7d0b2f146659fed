// Private to the physics backend: the Bullet world and what each scene collider
// or body became in it. Never included by game code.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.h"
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

// A built Bullet shape and the data it points into.
struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    btTransform offset = btTransform::getIdentity();  // the shape's frame in the collider object's frame
    float volume = 0.0f;
};

// Builds the shape for a collider description at a world scale. Null shape for an empty mesh.
ShapeHolder buildShape(const ShapeDesc& desc, glm::vec3 scale);

enum class RecordKind {
    Static,    // a collider with no body: one fixed object
    Body,      // a Rigidbody: its solid colliders as one shape
    Follower,  // a trigger under a Rigidbody: a kinematic object that tracks its collider
};

struct VehicleRecord;
struct World;

struct BodyRecord {
    RecordKind kind = RecordKind::Static;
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
    btVector3 preLinear{0, 0, 0};      // velocities before the last step (for impact speeds)
    btVector3 preAngular{0, 0, 0};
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
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
};

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::unordered_set<std::uint64_t> ignored;  // collider slot pairs
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> ignoredPartners;  // slot -> the slots it ignores

    // When each registered Collider and Rigidbody joined this world (1, 2, ...). Records are
    // kept in that order, not by address or handle slot: every pass over the bodies (transforms
    // in, vehicles, write-back), the order Bullet meets them and the order triggers are heard
    // are then the same on every run that builds the same scene, in a fresh process or not.
    std::uint64_t nextSerial = 1;
    std::unordered_map<const void*, std::uint64_t> serials;
    std::uint64_t serialOf(const void* owner) const {
        auto it = serials.find(owner);
        return it == serials.end() ? 0 : it->second;
    }
    std::map<std::uint64_t, std::unique_ptr<BodyRecord>> records;  // by the owner's serial
    std::unordered_set<Collider*> colliders;     // registered (active and enabled)
    std::unordered_set<Rigidbody*> rigidbodies;
    std::vector<WheelCollider*> wheels;
    std::unordered_set<Collider*> dirtyColliders;
    std::unordered_set<Rigidbody*> dirtyBodies;
    bool wheelsDirty = false;

    std::unordered_map<std::uint64_t, PairState> pairs;  // touching last step
    std::unordered_map<std::uint64_t, PairState> scratch;

    World();
    ~World();

    void destroyRecord(std::uint64_t key);  // out of the world and freed (key: the owner's serial)
    BodyRecord* bodyOf(Rigidbody* rb);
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
