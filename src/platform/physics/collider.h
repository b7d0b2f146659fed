// Collider: the base of every physics shape on a scene object. A collider with
// no Rigidbody on its object or an ancestor is static; under a Rigidbody it is
// part of that body's compound shape (a trigger there follows the body).
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

namespace platform {

class PhysicsSystem;
class Registry;
namespace detail { struct BodyRecord; }

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);             // switches between solid and trigger
    int layer() const;                          // the object's layer
    Rigidbody* attachedRigidbody() const;       // nearest active Rigidbody on this object or above
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);                // offset of the shape in the object's space

    virtual ShapeDesc shapeDesc() const = 0;    // the geometry, for the physics backend
    std::uint64_t revision() const { return revision_; }  // bumped on any shape change

    // World-space closest point of this collider's volume to p (p itself when inside).
    glm::vec3 closestPoint(glm::vec3 p) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Backend side: where this collider lives in the physics world.
    detail::BodyRecord* record() const { return record_; }
    void setRecord(detail::BodyRecord* r, int child) { record_ = r; childIndex_ = child; }
    int childIndex() const { return childIndex_; }

protected:
    void changed();  // geometry changed: the physics world rebuilds the shape

private:
    friend void registerPhysicsTypes(Registry&);
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    std::uint64_t revision_ = 1;
    detail::BodyRecord* record_ = nullptr;
    int childIndex_ = -1;
    PhysicsSystem* system_ = nullptr;
};

}  // namespace platform
