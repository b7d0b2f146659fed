// Frustum: plane extraction (Gribb-Hartmann) and the positive-vertex box test.
#include "platform/render/frustum.h"

namespace platform {

// Turns a view-projection matrix into six inward-facing planes and tests boxes and points against
// them. The constructor gathers the matrix rows, as glm indexes by column first, and combines the
// fourth with each of the others. A default-built frustum has all-zero planes, which reject
// nothing.
Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Scaling by the normal's length makes dot(n, p) + d a distance in world units.
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::intersects(const Aabb& box) const {
    for (const glm::vec4& p : planes_) {
        // The corner furthest along the plane normal.
        const glm::vec3 v(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                          p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), v) + p.w < 0.0f) return false;
    }
    // A box near a corner of the volume can be outside it without being wholly behind one plane,
    // and still gets true.
    return true;
}

bool Frustum::contains(glm::vec3 point) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace platform
