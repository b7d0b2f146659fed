// Collider: registration with the physics world, common settings, closest point.
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// Ties a collider to the physics system while it is enabled and passes on later changes to its
// shape. onEnable stores the system pointer, the setters reach it through changed(), and onDisable
// clears it again. closestPoint stands apart: it works from shapeDesc and the transform alone.
int Collider::layer() const { return object().layer(); }

void Collider::setTrigger(bool trigger) {
    // Setting the same value again causes no rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    changed();
}

void Collider::setCenter(glm::vec3 c) {
    center_ = c;
    changed();
}

void Collider::changed() {
    // The revision rises even with no system to tell, so a change made while disabled still shows
    // in the number.
    ++revision_;
    if (system_) system_->colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search begins at the collider's own object. A disabled body is passed over and the walk
    // goes on to the parents.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    system_ = scene().engine().system<PhysicsSystem>();
    if (system_) system_->addCollider(*this);
}

void Collider::onDisable() {
    if (system_) system_->removeCollider(*this);
    system_ = nullptr;
}

void Collider::onDestroy() {
    // Asks the engine again rather than using system_, which onDisable sets to null.
    if (PhysicsSystem* p = scene().engine().system<PhysicsSystem>()) p->colliderDestroyed(*this);
}

glm::vec3 Collider::closestPoint(glm::vec3 p) const {
    const ShapeDesc d = shapeDesc();
    const Transform& t = object().transform();
    // The work is done relative to the shape's centre, which is added back before returning to
    // world space.
    const glm::vec3 local = t.inverseTransformPoint(p) - d.center;
    glm::vec3 q = local;
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            q = glm::clamp(local, -0.5f * d.size, 0.5f * d.size);
            break;
        case ShapeDesc::Kind::Sphere: {
            const float len = glm::length(local);
            // Points inside keep q equal to local, so they come back unchanged.
            if (len > d.radius) q = local * (d.radius / len);
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            // Half the length of the capsule's inner line: height 2 and radius 0.5 give 0.5. When
            // the height is no more than twice the radius it is 0 and the shape acts as a sphere.
            const float halfSeg = std::max(0.0f, 0.5f * d.height - d.radius);
            glm::vec3 onSeg(0.0f);
            onSeg[axis] = std::clamp(local[axis], -halfSeg, halfSeg);
            const glm::vec3 off = local - onSeg;
            const float len = glm::length(off);
            q = len > d.radius ? onSeg + off * (d.radius / len) : local;
            break;
        }
        case ShapeDesc::Kind::Plane:
            // A plane drops the point onto local y = 0 from either side, so a point below it is
            // moved too.
            q = glm::vec3(local.x, 0.0f, local.z);
            break;
        case ShapeDesc::Kind::Mesh:
        case ShapeDesc::Kind::Heightfield:
            return p;  // static ground: not needed for anything that asks
    }
    return t.transformPoint(q + d.center);
}

}  // namespace platform
