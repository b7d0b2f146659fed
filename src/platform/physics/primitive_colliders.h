// Box, sphere and capsule colliders.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 s);  // full edge lengths in the object's space
    ShapeDesc shapeDesc() const override;

private:
    friend void registerPhysicsTypes(Registry&);
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    ShapeDesc shapeDesc() const override;

private:
    friend void registerPhysicsTypes(Registry&);
    float radius_ = 0.5f;
};

// A capsule along x (0), y (1) or z (2); height includes both caps. Height and
// centre may change at run time (crouching).
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);
    ShapeDesc shapeDesc() const override;

private:
    friend void registerPhysicsTypes(Registry&);
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace platform
