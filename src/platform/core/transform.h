// Transform: the placement of a scene object relative to its parent.
// Conventions: y up, z forward, x right; rotations are unit quaternions;
// Euler angles are degrees applied z, then x, then y (yaw outermost).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;  // null for a root object

    // Local placement.
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);
    void setLocalEulerAngles(glm::vec3 degrees);

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    void setEulerAngles(glm::vec3 degrees);
    void setPositionAndRotation(glm::vec3 p, glm::quat q);
    // setPositionAndRotation for a root object without children (nothing but this transform
    // changes), with the change counted into `changes` instead of changes(): threads that each
    // place their own such objects add their counts with addChanges() once all are done.
    void setRootPositionAndRotation(glm::vec3 p, glm::quat q, std::uint64_t& changes);
    static void addChanges(std::uint64_t n) { changes_ += n; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turn so forward points at target, keeping worldUp as up as far as possible.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});
    // Rotate by Euler degrees about the object's own axes or the world axes.
    void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    // Rotate by angle degrees about axis (own or world).
    void rotate(glm::vec3 axis, float degrees, Space space = Space::Self);
    // Move by delta along the object's own axes or the world axes.
    void translate(glm::vec3 delta, Space space = Space::Self);

    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(glm::vec3 world) const { return glm::inverse(rotation()) * world; }

    const glm::mat4& localToWorld() const;  // cached until this or an ancestor moves
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }

    // Bumped on every change of this or an ancestor; systems compare it to skip work.
    std::uint64_t version() const { return version_; }
    // Bumped on every change of any transform: a system that finds it unchanged knows that
    // nothing moved and need not look at each of its transforms.
    static std::uint64_t changes() { return changes_; }

    // Called by the hierarchy when the parent changes: cached world values are stale.
    void invalidate();

private:
    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
    static inline std::uint64_t changes_ = 0;

    void refresh() const;
};

// Euler helpers in the game's convention (degrees, z then x then y).
glm::quat quatFromEuler(glm::vec3 degrees);
glm::vec3 eulerFromQuat(glm::quat q);  // each angle in [0, 360)
// The rotation whose forward (+z) is `forward` and whose up leans to `up` (another up is
// taken when the two are parallel); identity for a zero forward.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace platform
