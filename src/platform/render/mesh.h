// Mesh: triangle geometry shared by every renderer that draws it, with its bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned box.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extent() const { return (max - min) * 0.5f; }
    // The box that holds this one after `m` is applied.
    Aabb transformed(const glm::mat4& m) const;
};

// Raw vertex streams: one normal and one uv per position; triangles as index triples (CCW = front).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Empty when well formed; otherwise what is wrong (stream sizes, index range).
    std::string validate() const;
};

// Immutable geometry asset. Renderers hold it by shared pointer.
class Mesh {
public:
    Mesh(std::string name, MeshData data);

    const std::string& name() const { return name_; }
    const MeshData& data() const { return data_; }
    const Aabb& bounds() const { return bounds_; }
    std::uint64_t id() const { return id_; }  // unique per process, for GPU caches
    std::size_t triangleCount() const { return data_.triangleCount(); }

private:
    std::string name_;
    MeshData data_;
    Aabb bounds_;
    std::uint64_t id_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace platform
