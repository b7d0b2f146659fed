// Mesh: bounds and validation of vertex streams.
#include "platform/render/mesh.h"

#include <atomic>

namespace platform {

// Computes bounding boxes and checks vertex data. The Mesh constructor folds the positions into a
// local box once, and transformed carries such a box through a matrix without visiting the
// vertices again. The constructor does not call validate, so whoever builds a mesh has to check
// its data first.
Aabb Aabb::transformed(const glm::mat4& m) const {
    // Arvo's method: the new extent is |M| times the old extent.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
    const glm::vec3 e = extent();
    glm::vec3 ne(0.0f);
    // m[j][i] is column j, row i. A quarter turn about z takes the extent (2, 1, 0) to (1, 2, 0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::abs(m[j][i]) * e[j];
    return {c - ne, c + ne};
}

std::string MeshData::validate() const {
    if (positions.empty()) return "no positions";
    if (normals.size() != positions.size())
        return "normals: " + std::to_string(normals.size()) + " for " + std::to_string(positions.size()) + " positions";
    if (uvs.size() != positions.size())
        return "uvs: " + std::to_string(uvs.size()) + " for " + std::to_string(positions.size()) + " positions";
    if (indices.empty() || indices.size() % 3 != 0) return "indices: count must be a positive multiple of 3";
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return "index " + std::to_string(i) + " out of range";
    return {};
}

namespace {
std::uint64_t nextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh(std::string name, MeshData data) : name_(std::move(name)), data_(std::move(data)), id_(nextMeshId()) {
    // front() needs an element; without positions the bounds stay a zero box at the origin.
    if (data_.positions.empty()) return;
    // Starting from a real vertex keeps the origin out of the box: x values 5 to 7 give 5..7, not
    // 0..7.
    bounds_.min = bounds_.max = data_.positions.front();
    for (const glm::vec3& p : data_.positions) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

}  // namespace platform
