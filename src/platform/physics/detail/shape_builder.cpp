// Turns a collider's description into a Bullet shape at the collider's world scale.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/bullet_world.h"

namespace platform::detail {

namespace {
float maxOf(float a, float b) { return a > b ? a : b; }

// The cached shape for key, or a new one from make() that the cache then shares.
template <class Make>
std::shared_ptr<btCollisionShape> shared(ShapeCache& cache, const ShapeCache::Key& key, Make&& make) {
    // The key alone decides sharing, so it must carry every number make() uses: a kind tag first,
    // then the final scaled sizes, and the axis for a capsule. Two colliders whose scaled sizes
    // match get the same Bullet shape, which therefore must not be changed for one of them.
    if (std::shared_ptr<btCollisionShape> s = cache.find(key)) return s;
    std::shared_ptr<btCollisionShape> s = make();
    cache.keep(key, s);
    return s;
}
}  // namespace

// A mesh or heightfield with unusable input leaves the switch early, so the holder comes back
// without a shape. Only box, sphere and capsule set a volume.
ShapeHolder buildShape(const ShapeDesc& d, glm::vec3 scale, ShapeCache& cache) {
    ShapeHolder h;
    // Sizes use the absolute scale so a mirrored collider keeps positive extents; the centre keeps
    // the sign and moves to the mirrored side.
    const glm::vec3 s = glm::abs(scale);
    h.offset.setOrigin(toBt(d.center * scale));
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const glm::vec3 half = glm::max(d.size * s * 0.5f, glm::vec3(0.001f));
            h.shape = shared(cache, {0, half.x, half.y, half.z, 0}, [&] { return std::make_shared<btBoxShape>(toBt(half)); });
            h.volume = 8.0f * half.x * half.y * half.z;
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            // A sphere can't stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2,
            // 3) gives 1.5.
            const float r = std::max(0.001f, d.radius * maxOf(s.x, maxOf(s.y, s.z)));
            h.shape = shared(cache, {1, r, 0, 0, 0}, [&] { return std::make_shared<btSphereShape>(r); });
            h.volume = 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
            const float r = std::max(0.001f, d.radius * maxOf(s[o1], s[o2]));
            // Bullet's capsule length leaves out the round ends: height 2 with radius 0.5 gives 1.
            // A height below the diameter gives 0, which is a sphere.
            const float len = std::max(0.0f, d.height * s[axis] - 2.0f * r);
            h.shape = shared(cache, {2, r, len, 0, axis}, [&]() -> std::shared_ptr<btCollisionShape> {
                if (axis == 0) return std::make_shared<btCapsuleShapeX>(r, len);
                if (axis == 2) return std::make_shared<btCapsuleShapeZ>(r, len);
                return std::make_shared<btCapsuleShape>(r, len);
            });
            h.volume = 3.14159f * r * r * (len + 1.33333f * r);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            // The empty-vertex check also keeps vcount - 1 below from wrapping around.
            if (!d.vertices || !d.indices || d.indices->size() < 3 || d.vertices->empty()) break;
            h.vertexData.reserve(d.vertices->size() * 3);
            for (const glm::vec3& v : *d.vertices) {
                const glm::vec3 w = v * scale;
                h.vertexData.insert(h.vertexData.end(), {w.x, w.y, w.z});
            }
            const std::size_t tris = d.indices->size() / 3;
            const auto vcount = static_cast<std::uint32_t>(d.vertices->size());
            // Leftover indices that form no whole triangle are dropped (8 indices give 2
            // triangles), and an index past the end is clamped to the last vertex.
            for (std::size_t i = 0; i < tris * 3; ++i) h.indexData.push_back(static_cast<int>(std::min((*d.indices)[i], vcount - 1)));
            h.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(tris), h.indexData.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(d.vertices->size()), h.vertexData.data(), 3 * static_cast<int>(sizeof(btScalar)));
            // Not cached: the shape points at h.mesh, which points into this holder's buffers, so
            // these must outlive the shape.
            h.shape = std::make_shared<btBvhTriangleMeshShape>(h.mesh.get(), true);
            break;
        }
        case ShapeDesc::Kind::Plane:
            h.shape = shared(cache, {3, 0, 0, 0, 0}, [] { return std::make_shared<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f); });
            break;
        case ShapeDesc::Kind::Heightfield: {
            if (!d.heights || d.columns < 2 || d.rows < 2 ||
                d.heights->size() < static_cast<std::size_t>(d.columns) * static_cast<std::size_t>(d.rows))
                break;
            // Bullet keeps a pointer to the heights instead of copying them, so the holder needs
            // its own copy.
            h.heightData = *d.heights;
            const auto [lo, hi] = std::minmax_element(h.heightData.begin(), h.heightData.end());
            // A flat field still gets a thin height range. The shape and the offset must use the
            // same two limits, or the surface shifts vertically.
            const float minH = *lo, maxH = std::max(*hi, *lo + 0.001f);
            auto shape = std::make_shared<btHeightfieldTerrainShape>(d.columns, d.rows, h.heightData.data(), minH, maxH, 1, false);
            // Bullet spaces samples one unit apart, so size.x and size.z act as the cell size: 3
            // columns at size.x 2 span 4 units.
            shape->setLocalScaling(btVector3(d.size.x * s.x, s.y, d.size.z * s.z));
            // Bullet centres a heightfield on the middle of its height range.
            h.offset.setOrigin(toBt(d.center * scale + glm::vec3(0, 0.5f * (minH + maxH) * s.y, 0)));
            h.shape = std::move(shape);
            break;
        }
    }
    return h;
}

float dampingFromDrag(float drag) {
    // Drag d scales velocity by 1 / (1 + d * step) per step; Bullet applies (1 - damping)^step.
    const double step = 0.02;
    if (drag <= 0.0f) return 0.0f;
    // With drag 1 a step keeps 1 / 1.02 of the speed; over the 50 steps of a second that leaves
    // about 0.37, so the damping is about 0.63.
    const double perStep = 1.0 / (1.0 + drag * step);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
}

}  // namespace platform::detail
