// Frustum: the six planes of a view-projection volume, for culling bounds.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace platform {

class Frustum {
public:
    Frustum() = default;
    // The volume of an OpenGL view-projection matrix (clip z in -w..w).
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box is certainly outside.
    bool intersects(const Aabb& box) const;
    bool contains(glm::vec3 point) const;

private:
    std::array<glm::vec4, 6> planes_{};  // inside: dot(n, p) + d >= 0
};

}  // namespace platform
