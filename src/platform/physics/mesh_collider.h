// Static ground: a triangle mesh given in code, and a terrain (flat plane or heightfield).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace platform {

// A triangle mesh in the object's space. Static only (never part of a moving body).
class MeshCollider : public Collider {
public:
    // Replaces the mesh; indices are triples into vertices.
    void setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    ShapeDesc shapeDesc() const override;

private:
    friend void registerPhysicsTypes(Registry&);
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

// Ground: flat by default (an endless plane at the object's height, facing its up;
// `size` is kept for tools), or a heightfield of columns x rows samples spaced
// `cellSize` apart, centred on the object.
class TerrainCollider : public Collider {
public:
    void setFlat(float size);                          // flat ground (size: the playable extent)
    void setHeights(int columns, int rows, std::vector<float> heights, float cellSize);
    float heightAt(float localX, float localZ) const;  // terrain height in the object's space
    ShapeDesc shapeDesc() const override;

private:
    friend void registerPhysicsTypes(Registry&);
    float size_ = 1000.0f;
    float cellSize_ = 1.0f;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> heights_;
};

}  // namespace platform
