// PhysicsSystem's queries: rays, sphere sweeps, sphere overlaps, explosions.
#include <algorithm>
#include <unordered_set>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/detail/bullet_world.h"
#include "platform/physics/detail/ray_plane.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace detail;

namespace {

constexpr float kFarthest = 10000.0f;  // rays longer than this lose precision

const BodyRecord* recordOf(const btCollisionObject* o) { return o ? static_cast<const BodyRecord*>(o->getUserPointer()) : nullptr; }

// This judges the whole Bullet object before any shape is tested. The callbacks then check the
// layer of the single collider that was hit, as one body can hold several.
bool proxyPasses(btBroadphaseProxy* proxy, std::uint32_t mask, bool ignoreTriggers) {
    return passesLayer(recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), mask, ignoreTriggers);
}

// The & 31 keeps the shift within 32 bits: layer 3 tests mask value 8, and layer 33 wraps round to
// 2.
bool colliderPasses(const Collider* c, std::uint32_t mask) { return c && (mask & (1u << (c->layer() & 31))) != 0; }

// The child index Bullet reports for a compound hit (the triangle index slot holds it).
int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// A zero normal is passed on as it is, because normalizing it would divide by zero.
RaycastHit makeHit(Collider* c, glm::vec3 point, glm::vec3 normal, float distance) {
    RaycastHit h;
    h.collider = c;
    h.rigidbody = c ? c->attachedRigidbody() : nullptr;
    h.point = point;
    h.normal = glm::length(normal) > 0 ? glm::normalize(normal) : normal;
    h.distance = distance;
    return h;
}

// One callback serves both ray queries. With all unset it keeps a single nearest hit; with it set
// it gathers hits in whatever order Bullet finds them, and raycastAll sorts them later.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const World& world;
    std::uint32_t mask;
    bool ignoreTriggers;
    bool all;
    btVector3 from, to;
    std::vector<std::pair<float, RaycastHit>> hits;

    RayCallback(const World& w, btVector3 a, btVector3 b, std::uint32_t m, bool it, bool everything)
        : world(w), mask(m), ignoreTriggers(it), all(everything), from(a), to(b) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!proxyPasses(proxy, mask, ignoreTriggers)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Bullet declares this method const, while the plane helper takes a callback it may
        // change. The cast is legal because the queries create their callbacks as non-const
        // objects.
        return planeLeftToBullet(*const_cast<RayCallback*>(this), *o, from, to);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = world.colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
        // Returning the fraction unchanged leaves the ray's reach as it was, so a rejected
        // collider does not hide what lies behind it.
        if (!colliderPasses(c, mask)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 p = from.lerp(to, r.m_hitFraction);
        const float dist = (to - from).length() * static_cast<float>(r.m_hitFraction);
        // Shrinking the fraction makes Bullet report only nearer hits from here on, so the newest
        // one replaces the last. On a ray 10 long, hits at 0.6 and then 0.25 leave just the
        // second, at distance 2.5. When gathering, the fraction stays put and farther hits still
        // arrive.
        if (!all) {
            hits.clear();
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        hits.push_back({static_cast<float>(r.m_hitFraction), makeHit(c, toGlm(p), toGlm(n), dist)});
        return all ? m_closestHitFraction : r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const World& world;
    std::uint32_t mask;
    bool ignoreTriggers;
    const SceneObject* ignoreUnder;
    Collider* collider = nullptr;
    std::vector<Collider*> startsIn;  // touched where the sweep begins: not hits

    SweepCallback(const World& w, btVector3 a, btVector3 b, std::uint32_t m, bool it, const SceneObject* ignore)
        : ClosestConvexResultCallback(a, b), world(w), mask(m), ignoreTriggers(it), ignoreUnder(ignore) {}

    // A caster can pass its own object here so that the sweep does not stop at its own colliders
    // or those of its descendants.
    bool ignored(const Collider* c) const {
        if (!ignoreUnder) return false;
        const SceneObject& o = c->object();
        return &o == ignoreUnder || o.isDescendantOf(ignoreUnder);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxyPasses(proxy, mask, ignoreTriggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = world.colliderOf(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
        if (!colliderPasses(c, mask)) return m_closestHitFraction;
        // A collider touched at the start is skipped without shortening the sweep, so the first
        // one beyond it can still be found.
        if (std::find(startsIn.begin(), startsIn.end(), c) != startsIn.end()) return m_closestHitFraction;
        if (ignored(c)) return m_closestHitFraction;
        // Bullet calls this only for hits nearer than the last accepted one, so the stored
        // collider stays in step with the point, normal and fraction kept by the base class.
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects colliders that the probe touches. A mesh or compound can report many contact points, so
// seen filters repeats while found keeps the order of first contact.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const World& world;
    const btCollisionObject* probe;
    std::uint32_t mask;
    bool ignoreTriggers;
    std::vector<Collider*> found;
    std::unordered_set<Collider*> seen;

    OverlapCallback(const World& w, const btCollisionObject* p, std::uint32_t m, bool it) : world(w), probe(p), mask(m), ignoreTriggers(it) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != probe && proxyPasses(proxy, mask, ignoreTriggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports near misses with a positive distance; only touching or overlapping
        // points count.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may pass the probe as either object, so the other side and its child index have
        // to be picked together.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.colliderOf(other, probeFirst ? index1 : index0);
        if (!colliderPasses(c, mask)) return 0;
        if (seen.insert(c).second) found.push_back(c);
        return 0;
    }
};

// A direction too short to normalize becomes +z, so callers get a unit vector even for zero input.
glm::vec3 safeDirection(glm::vec3 d) {
    const float len = glm::length(d);
    return len > 1e-9f ? d / len : glm::vec3(0, 0, 1);
}

}  // namespace

// Syncing first lets colliders added or changed since the last step take part. On a miss, hit is
// left untouched.
bool PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                            bool ignoreTriggers) {
    sync();
    const glm::vec3 d = safeDirection(direction);
    // The cap also keeps the end point finite: an infinite maxDistance becomes 10000 instead of
    // turning zero components of the direction into NaN.
    const btVector3 from = toBt(origin), to = toBt(origin + d * std::min(maxDistance, kFarthest));
    RayCallback cb(*world_, from, to, layerMask, ignoreTriggers, false);
    world_->world.rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front().second;
    return true;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                  bool ignoreTriggers) {
    sync();
    const glm::vec3 d = safeDirection(direction);
    const btVector3 from = toBt(origin), to = toBt(origin + d * std::min(maxDistance, kFarthest));
    RayCallback cb(*world_, from, to, layerMask, ignoreTriggers, true);
    world_->world.rayTest(from, to, cb);
    // The filter below keeps the first hit it sees of each collider, which is the nearest only
    // because of this sort. Hits A 0.2, B 0.3 and A 0.5 come out as A 0.2 and B 0.3.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // One hit per collider, its nearest (a ray down a mesh edge meets two triangles).
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (auto& h : cb.hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.second.collider; })) out.push_back(h.second);
    return out;
}

// The sweep runs in two stages: overlapSphere finds what the ball touches at the origin, then the
// convex sweep ignores those colliders and keeps the nearest of the rest.
bool PhysicsSystem::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                               std::uint32_t layerMask, bool ignoreTriggers, const SceneObject* ignoreUnder) {
    sync();
    const glm::vec3 d = safeDirection(direction);
    const float len = std::min(maxDistance, kFarthest);
    const btVector3 from = toBt(origin), to = toBt(origin + d * len);
    btSphereShape sphere(std::max(radius, 0.001f));
    SweepCallback cb(*world_, from, to, layerMask, ignoreTriggers, ignoreUnder);
    // Like every sweep, it reports what it runs into, not what it already touches at the start.
    cb.startsIn = overlapSphere(origin, radius, layerMask, ignoreTriggers);
    world_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.collider) return false;
    // The distance is how far the ball's centre travels, not how far away the touched point is:
    // radius 0.5 towards a wall 5 away gives about 4.5.
    hit = makeHit(cb.collider, toGlm(cb.m_hitPointWorld), toGlm(cb.m_hitNormalWorld), len * static_cast<float>(cb.m_closestHitFraction));
    return true;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask, bool ignoreTriggers) {
    sync();
    btSphereShape sphere(std::max(radius, 0.001f));
    // The probe is a local object that is never added to the world; contactTest takes it directly,
    // so nothing has to be removed afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCallback cb(*world_, &probe, layerMask, ignoreTriggers);
    world_->world.contactTest(&probe, cb);
    return cb.found;
}

void PhysicsSystem::addExplosionForce(Rigidbody& body, float force, glm::vec3 centre, float radius, float upwardsModifier,
                                      ForceMode mode) {
    sync();
    BodyRecord* rec = body.record();
    // Kinematic bodies and those without a built record are not pushed. Ruling out a radius of
    // zero or less also protects the division further down.
    if (!rec || !rec->dynamic || radius <= 0.0f) return;
    // The body's point nearest the blast.
    glm::vec3 nearest = body.worldCenterOfMass();
    // The centre of mass is the starting candidate, so a body without colliders still has a point
    // to measure from. A collider's closest point replaces it only when strictly nearer.
    float best = glm::length(nearest - centre);
    for (Collider* c : rec->children) {
        if (!c) continue;
        const glm::vec3 p = c->closestPoint(centre);
        const float d = glm::length(p - centre);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    if (best > radius) return;
    // Lowering the source tilts the push upwards but leaves the falloff alone, which uses the real
    // centre. With the centre at the origin, the nearest point at (2,0,0) and a modifier of 2, the
    // push points 45 degrees up.
    const glm::vec3 source = centre - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 dir = nearest - source;
    // When the nearest point coincides with the source there is no direction to normalize, so the
    // centre of mass is tried next and straight up is the last resort.
    if (glm::length(dir) < 1e-6f) dir = body.worldCenterOfMass() - source;
    if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, 1, 0);
    // The range check above keeps this between 0 and 1. At distance 2 with radius 4, a force of
    // 100 becomes 50, and at the very edge it fades to 0.
    const float scale = 1.0f - best / radius;
    // Pushing at the nearest point instead of the centre of mass makes a body hit off-centre spin
    // as well as move.
    body.addForceAtPosition(glm::normalize(dir) * (force * scale), nearest, mode);
}

int PhysicsSystem::addExplosionForce(const std::vector<Collider*>& colliders, float force, glm::vec3 centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    std::unordered_set<Rigidbody*> pushed;
    for (Collider* c : colliders) {
        Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
        // A body with several colliders in the list is pushed once. The insert comes last in the
        // test, so colliders without a body and kinematic bodies do not enter the count.
        if (!rb || rb->isKinematic() || !pushed.insert(rb).second) continue;
        addExplosionForce(*rb, force, centre, radius, upwardsModifier, mode);
    }
    // This counts the distinct non-kinematic bodies handled, including any whose nearest point lay
    // outside the radius and so received no push.
    return static_cast<int>(pushed.size());
}

}  // namespace platform
