// Static ground colliders: triangle meshes and terrain.
#include "platform/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    indices_.resize(indices_.size() / 3 * 3);
    changed();
}

ShapeDesc MeshCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    d.center = center();
    d.vertices = &vertices_;
    d.indices = &indices_;
    return d;
}

void TerrainCollider::setFlat(float size) {
    size_ = size;
    columns_ = rows_ = 0;
    heights_.clear();
    changed();
}

void TerrainCollider::setHeights(int columns, int rows, std::vector<float> heights, float cellSize) {
    columns_ = columns;
    rows_ = rows;
    heights_ = std::move(heights);
    heights_.resize(static_cast<std::size_t>(std::max(0, columns)) * static_cast<std::size_t>(std::max(0, rows)), 0.0f);
    cellSize_ = cellSize > 0 ? cellSize : 1.0f;
    changed();
}

float TerrainCollider::heightAt(float x, float z) const {
    if (columns_ < 2 || rows_ < 2) return center().y;
    // Samples are centred on the object: column 0 at x = -(columns-1)/2 cells.
    const float fx = std::clamp(x / cellSize_ + 0.5f * static_cast<float>(columns_ - 1), 0.0f, static_cast<float>(columns_ - 1));
    const float fz = std::clamp(z / cellSize_ + 0.5f * static_cast<float>(rows_ - 1), 0.0f, static_cast<float>(rows_ - 1));
    const int x0 = std::min(static_cast<int>(fx), columns_ - 2), z0 = std::min(static_cast<int>(fz), rows_ - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto at = [&](int cx, int cz) { return heights_[static_cast<std::size_t>(cz) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(cx)]; };
    const float a = at(x0, z0) * (1 - tx) + at(x0 + 1, z0) * tx;
    const float b = at(x0, z0 + 1) * (1 - tx) + at(x0 + 1, z0 + 1) * tx;
    return center().y + a * (1 - tz) + b * tz;
}

ShapeDesc TerrainCollider::shapeDesc() const {
    ShapeDesc d;
    d.center = center();
    if (columns_ >= 2 && rows_ >= 2) {
        d.kind = ShapeDesc::Kind::Heightfield;
        d.heights = &heights_;
        d.columns = columns_;
        d.rows = rows_;
        d.size = {cellSize_, 1.0f, cellSize_};
        return d;
    }
    // Flat ground: an endless plane at the object's height. Rays stay exact at any distance and
    // resting piles use Bullet's cheap convex-plane contact (a heightfield costs over twice as much).
    d.kind = ShapeDesc::Kind::Plane;
    d.size = {size_, 0.0f, size_};
    return d;
}

}  // namespace platform
