// Box, sphere and capsule colliders: their settings and shape descriptions.
#include "platform/physics/primitive_colliders.h"

#include <algorithm>

namespace platform {

void BoxCollider::setSize(glm::vec3 s) {
    size_ = s;
    changed();
}

ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center();
    d.size = size_;
    return d;
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center();
    d.radius = radius_;
    return d;
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    changed();
}

void CapsuleCollider::setHeight(float h) {
    // Setting the same height again returns before changed(), so code that writes the height every
    // frame does not announce a change each time.
    if (h == height_) return;
    height_ = h;
    changed();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    changed();
}

ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center();
    d.radius = radius_;
    // Height includes both caps, so it can't be less than two radii: radius 0.5 with height 0.8
    // gives 1.0, a plain ball.
    d.height = std::max(height_, 2.0f * radius_);
    // Clamped again because the friend registration function can reach direction_ without passing
    // through setDirection().
    d.direction = std::clamp(direction_, 0, 2);
    return d;
}

}  // namespace platform
