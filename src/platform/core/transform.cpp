// Transform: local and world placement, with a cached world matrix.
#include "platform/core/transform.h"

#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace platform {

namespace {
// Keeps each object's placement relative to its parent and derives the world matrix and rotation
// on demand. Setters write only local values, converting world input through the parent, and then
// invalidate marks the whole subtree stale. The next world read goes through refresh, which first
// brings the ancestors up to date. The Euler helpers at the top define the one angle order that
// the degree-based methods share.
float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to -0.00001 rounds to 360 in a float, which is outside [0, 360); such values snap
    // to 0.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 dir = glm::normalize(forward);
    // A cosine above 0.9999 means within about 0.8 degrees of parallel, too close to define a
    // sideways axis. The substitute is y, or z once the direction itself is nearly vertical, so it
    // can't be parallel too.
    if (glm::dot(up, up) < 1e-12f || std::fabs(glm::dot(glm::normalize(up), dir)) > 0.9999f)
        up = std::fabs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Our forward is +z, glm's quatLookAt looks down -z, so look away from the target.
    return glm::quatLookAtLH(dir, up);
}

glm::quat quatFromEuler(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first. eulerFromQuat takes apart exactly this product,
    // so the order must change in both or in neither.
    return glm::normalize(qy * qx * qz);
}

// The angles may differ from those once set while meaning the same rotation: x comes from asin, so
// (100, 0, 0) reads back as (80, 180, 180), and -30 reads as 330.
glm::vec3 eulerFromQuat(glm::quat q) {
    // Inverse of qy * qx * qz: read the rotation matrix R = Ry Rx Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R[1][2] (row 1, col 2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything into y
        // With x at 90 only y - z matters, so y 50 and z 20 come back as y 30 and z 0; at -90 it
        // is y + z, giving 70.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Walks down even when this transform is already dirty, because version() of each descendant must
// count every change, not just the first since the last refresh.
void Transform::invalidate() {
    dirty_ = true;
    ++version_;
    ++changes_;
    for (SceneObject* child : owner_.children()) child->transform().invalidate();
}

// Const readers end up here and write the cached members, so the first read after a change counts
// as a write where threads are concerned.
void Transform::refresh() const {
    if (!dirty_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        world_ = p->localToWorld() * local;
        // Composed from quaternions instead of being read out of world_, whose columns also carry
        // scale. Normalizing keeps rounding errors from piling up down the hierarchy.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
    refresh();
    return world_;
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    invalidate();
}
void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    invalidate();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    invalidate();
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }

// Column lengths lose the sign: a root scaled by -2 reports 2.
glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as local (2, 0,
// 0).
void Transform::setPosition(glm::vec3 p) {
    if (const Transform* parentT = parent())
        localPosition_ = parentT->inverseTransformPoint(p);
    else
        localPosition_ = p;
    invalidate();
}

void Transform::setRotation(glm::quat q) {
    q = glm::normalize(q);
    if (const Transform* parentT = parent())
        localRotation_ = glm::normalize(glm::inverse(parentT->rotation()) * q);
    else
        localRotation_ = q;
    invalidate();
}

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setRootPositionAndRotation(glm::vec3 p, glm::quat q, std::uint64_t& changes) {
    // Writing the local values directly is right only without a parent, and marking just this
    // transform is enough only without children. The check disappears when NDEBUG is defined, so
    // callers must keep to it themselves.
    assert(!owner_.parent() && owner_.children().empty());
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    dirty_ = true;
    // Counted as setPositionAndRotation counts: a position and a rotation.
    version_ += 2;
    changes += 2;
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 dir = target - position();
    // A target within a millionth of a unit gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat delta = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::rotate(glm::vec3 axis, float degrees, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::translate(glm::vec3 delta, Space space) {
    // Only the rotation is applied to a Self delta, not the scale: 3 along z moves 3 world units
    // even when the object is scaled by 2.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

}  // namespace platform
