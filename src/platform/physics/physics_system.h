// PhysicsSystem: the Bullet world behind the scene's colliders and bodies. Each
// fixed step it pushes moved static colliders and kinematic bodies, steps the
// world by exactly that step, writes dynamic poses back and delivers trigger and
// collision events (to every component of the objects involved).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine_system.h"
#include "platform/physics/physics_types.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
class WheelCollider;
class Registry;
namespace detail { struct World; }

struct PhysicsOptions {
    // Threads that step the world: 0 picks from the cores this process may use (several when
    // there are four or more), 1 steps on the calling thread only. The result does not
    // depend on the count.
    int threads = 0;
};

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(PhysicsOptions options = {});
    ~PhysicsSystem() override;

    // The running engine's physics system, or null.
    static PhysicsSystem* current();

    void physicsStep(Engine& engine, double dt) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    void sceneActivated(Engine& engine, Scene& scene) override;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    // ---- collision filtering ----
    // Ignored pairs last until either collider is destroyed (disabling keeps them). Only `a`'s
    // contacts are looked at again (b's, when a is not in the world yet): pass the newcomer first.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isCollisionIgnored(const Collider& a, const Collider& b) const;
    void setLayerCollision(int layerA, int layerB, bool collide);  // the layer collision matrix
    bool layersCollide(int layerA, int layerB) const;

    // ---- queries (over active colliders; triggers skipped unless asked) ----
    bool raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                 std::uint32_t layerMask = kAllLayers, bool ignoreTriggers = true);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfiniteDistance,
                                       std::uint32_t layerMask = kAllLayers, bool ignoreTriggers = true);
    // A sphere swept from origin along direction; the first collider it meets (colliders the
    // sphere already touches at its start are not hits, nor are colliders on `ignoreUnder` or
    // below it: a camera's own target).
    bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                    float maxDistance = kInfiniteDistance, std::uint32_t layerMask = kAllLayers,
                    bool ignoreTriggers = true, const SceneObject* ignoreUnder = nullptr);
    // Every collider whose volume touches the sphere (exact shapes, not bounds).
    std::vector<Collider*> overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool ignoreTriggers = false);
    // Pushes body away from centre: force falls linearly to 0 at radius, applied at the
    // body's closest point; upwardsModifier lowers the centre used for the direction.
    void addExplosionForce(Rigidbody& body, float force, glm::vec3 centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    // The same push for every dynamic body behind `colliders` (each collider's attached body),
    // each body once however many of its colliders are listed. Returns how many bodies it went to.
    int addExplosionForce(const std::vector<Collider*>& colliders, float force, glm::vec3 centre, float radius,
                          float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // ---- threads ----
    void setThreadCount(int threads);  // as PhysicsOptions::threads
    int threadCount() const;
    static int automaticThreadCount();          // threadsForCores(the cores this process may use)
    static int threadsForCores(int cores);      // 1 below four cores, else up to 4 leaving one free

    // Brings the world up to date with the scene now (queries do it themselves).
    void sync();
    std::uint64_t stepCount() const { return steps_; }
    // What the last step did: the bodies it moved, the islands it solved, and whether it was
    // skipped because nothing was awake or moved.
    struct StepStats {
        std::size_t simulatedBodies = 0;
        int islands = 0;
        bool skipped = false;
    };
    StepStats lastStep() const;
    // Where the last step's wall time went, part by part.
    const StepTimes& lastStepTimes() const { return times_; }
    std::size_t bodyCount() const;  // objects in the world

    // ---- component side ----
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderDestroyed(Collider& c);  // forgets its ignored pairs (its slot will be reused)
    void colliderChanged(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void rigidbodyChanged(Rigidbody& rb);  // mass, kinematic, centre of mass...
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    void noteMoveTarget();  // a kinematic move was asked for: the next step must look

    detail::World& world() { return *world_; }

private:
    std::unique_ptr<detail::World> world_;
    std::array<std::uint32_t, kLayerCount> layerMasks_;
    std::uint64_t steps_ = 0;
    bool unloading_ = false;
    bool lastStepRan_ = false;
    StepTimes times_;

    void pushTransforms();
    void writeBack();
    void rebuildVehicles();
    void pushVehicles();
    void readVehicles(double dt);
    void deliverEvents(bool stepped);  // stepped false: the world stood still
    void dropPairsOf(Collider& c);  // exits for a collider that leaves the world
};

// Registers the physics, vehicle and demo component types with the registry.
void registerPhysicsTypes(Registry& registry);

}  // namespace platform
