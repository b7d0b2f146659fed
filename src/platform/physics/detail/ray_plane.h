// Private to the physics backend: rays against an endless ground plane, worked out directly.
// Bullet would test a plane as two huge triangles spanning the ray's bounds; the car wheels
// and line-of-sight rays meet the ground on nearly every cast.
#pragma once

#include <btBulletCollisionCommon.h>

namespace platform::detail {

// True when o is a static plane (then `hit` says whether the ray from..to crosses it, where
// along it and with which normal, facing the ray's start as Bullet reports it).
inline bool rayAgainstPlane(const btCollisionObject& o, const btVector3& from, const btVector3& to, bool& hit, btScalar& fraction,
                            btVector3& normal) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (!shape || shape->getShapeType() != STATIC_PLANE_PROXYTYPE) return false;
    const auto* plane = static_cast<const btStaticPlaneShape*>(shape);
    const btTransform& t = o.getWorldTransform();
    const btVector3 n = t.getBasis() * plane->getPlaneNormal();
    const btScalar c = n.dot(t.getOrigin()) + plane->getPlaneConstant();
    const btScalar a = n.dot(from) - c, b = n.dot(to) - c;
    hit = a * b < 0;
    if (hit) {
        fraction = a / (a - b);
        normal = a > 0 ? n : -n;
    }
    return true;
}

// For a ray callback's needsCollision: a ground plane is met here, where the callback sees it
// first, and handed to its addSingleResult when nearer than what it holds; false then (Bullet
// must not test the plane again). True for any other object, which Bullet tests as usual.
template <class Callback>
bool planeLeftToBullet(Callback& cb, const btCollisionObject& o, const btVector3& from, const btVector3& to) {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal;
    if (!rayAgainstPlane(o, from, to, hit, fraction, normal)) return true;
    if (hit && fraction < cb.m_closestHitFraction) {
        btCollisionWorld::LocalRayResult result(&o, nullptr, normal, fraction);
        cb.addSingleResult(result, true);
    }
    return false;
}

}  // namespace platform::detail
