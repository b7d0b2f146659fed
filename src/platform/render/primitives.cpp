// Primitive meshes: flat-faced solids and smooth solids of revolution.
#include "platform/render/primitives.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform {

namespace {

// Builds indexed triangle meshes by appending vertices and indices to a MeshData. The flat solids
// are put together from quads, the sphere and capsule from rings swept round the y axis, and the
// cylinder and cone from a two-row grid plus caps. The helpers share one winding rule,
// counter-clockwise seen from outside, and the vertex helper returns the new index so that callers
// can wire up triangles. Positions, normals and UVs must grow together, since one index addresses
// all three.
std::uint32_t vertex(MeshData& d, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    d.positions.push_back(p);
    d.normals.push_back(n);
    d.uvs.push_back(uv);
    return static_cast<std::uint32_t>(d.positions.size() - 1);
}

void triangle(MeshData& d, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    d.indices.insert(d.indices.end(), {a, b, c});
}

// A parallelogram from `origin` along edges u and v; its front faces u x v.
void quad(MeshData& d, glm::vec3 origin, glm::vec3 u, glm::vec3 v) {
    // The edges must not be zero or parallel, as their cross product would then have no direction
    // to normalise.
    const glm::vec3 n = glm::normalize(glm::cross(u, v));
    const std::uint32_t a = vertex(d, origin, n, {0, 0});
    const std::uint32_t b = vertex(d, origin + u, n, {1, 0});
    const std::uint32_t c = vertex(d, origin + u + v, n, {1, 1});
    const std::uint32_t e = vertex(d, origin + v, n, {0, 1});
    // Going origin, origin + u, origin + u + v turns the same way as u x v, so the winding agrees
    // with the stored normal.
    triangle(d, a, b, c);
    triangle(d, a, c, e);
}

// Triangles between consecutive rows of a (rows x (cols+1)) vertex grid starting at `base`,
// rows running down the surface and columns round it; skips rows that collapse to a point.
void gridTriangles(MeshData& d, std::uint32_t base, int rows, int cols, bool firstRowIsPoint, bool lastRowIsPoint) {
    // One vertex more than there are columns: the last repeats the first position so that u can
    // reach 1 at the seam instead of jumping back to 0.
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int i = 0; i + 1 < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
            const std::uint32_t b = a + stride;
            // Faces point outward only if rows run from top to bottom and columns turn from +x
            // towards +z; reversing one of them turns the surface inside out. In a first row that
            // is a point, a and a + 1 coincide, so this triangle would have no area.
            if (!(firstRowIsPoint && i == 0)) triangle(d, a, a + 1, b);
            // The last band starts at row rows - 2, and there b and b + 1 are the coinciding pair.
            // A default sphere has 16 bands of 24 columns, so 768 triangles less 24 at each pole
            // leaves 720.
            if (!(lastRowIsPoint && i + 2 == rows)) triangle(d, a + 1, b + 1, b);
        }
    }
}

// A flat disc cap of radius 0.5 at height y, facing up or down.
void cap(MeshData& d, int segments, float y, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    // Caps get vertices of their own because the side's rim vertices carry normals that point
    // outward, which would shade the flat disc as if it were round.
    const std::uint32_t centre = vertex(d, {0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(d.positions.size());
    // The first rim point is repeated at the end, so r0 + 1 below needs no wrap-around.
    for (int j = 0; j <= segments; ++j) {
        const float t = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(t), s = std::sin(t);
        vertex(d, {0.5f * c, y, 0.5f * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) {
        const std::uint32_t r0 = first + static_cast<std::uint32_t>(j);
        // The rim angle runs from +x to +z, which is clockwise seen from above, so the upward cap
        // has to take its rim points in reverse order.
        if (up)
            triangle(d, centre, r0 + 1, r0);
        else
            triangle(d, centre, r0, r0 + 1);
    }
}

// Rows of a surface of revolution: each row is a ring at polar angle phi, lifted by yOffset.
struct Ring {
    // Runs from 0 at the top pole to pi at the bottom.
    float phi;
    float yOffset;
};

// The unit direction serves both as the normal and, halved, as the position on a sphere of radius
// 0.5; the lift moves the point but leaves the normal alone. The height scales v so that it runs
// from 1 at the top to 0 at the bottom: a capsule's top is y = 1, and 1 / 2 + 0.5 = 1.
MeshData revolve(const std::vector<Ring>& rings, int segments, float totalHeight) {
    MeshData d;
    for (const Ring& r : rings) {
        const float sp = std::sin(r.phi), cp = std::cos(r.phi);
        for (int j = 0; j <= segments; ++j) {
            const float t = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec3 n(sp * std::cos(t), cp, sp * std::sin(t));
            const glm::vec3 p = n * 0.5f + glm::vec3(0, r.yOffset, 0);
            vertex(d, p, n, {static_cast<float>(j) / static_cast<float>(segments), p.y / totalHeight + 0.5f});
        }
    }
    // Both ends are treated as points, so the first ring must be at phi 0 and the last at pi;
    // otherwise the mesh would have gaps there.
    gridTriangles(d, 0, static_cast<int>(rings.size()), segments, true, true);
    return d;
}

}  // namespace

MeshData makeBox() {
    MeshData d;
    struct Face {
        glm::vec3 n, u, v;
    };
    // In each entry u x v equals n, which is what makes quad() face outward. Corners are not
    // shared between faces, since each face needs its own normal.
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // Steps from the face centre back by half of each edge to the starting corner: for +x that is
    // (0.5, -0.5, 0.5).
    for (const Face& f : faces) quad(d, f.n * 0.5f - f.u * 0.5f - f.v * 0.5f, f.u, f.v);
    return d;
}

MeshData makePlane() {
    MeshData d;
    quad(d, {-0.5f, 0, 0.5f}, {1, 0, 0}, {0, 0, -1});
    return d;
}

// The ring count is the number of bands, so there is one row more; the defaults give 17 rows of 25
// vertices. Both counts are divisors and must be above zero.
MeshData makeSphere(int segments, int rings) {
    std::vector<Ring> rows;
    for (int i = 0; i <= rings; ++i) rows.push_back({glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings), 0.0f});
    return revolve(rows, segments, 1.0f);
}

// The equator appears twice, once lifted to y = 0.5 and once lowered to -0.5, and the band between
// these two rows is the straight wall. The default 16 rings give 8 bands per hemisphere and 18
// rows; 0 or 1 still gives one band each.
MeshData makeCapsule(int segments, int rings) {
    const int half = rings / 2 > 0 ? rings / 2 : 1;
    std::vector<Ring> rows;
    for (int i = 0; i <= half; ++i) rows.push_back({glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(half), 0.5f});
    for (int i = 0; i <= half; ++i)
        rows.push_back({glm::half_pi<float>() * (1.0f + static_cast<float>(i) / static_cast<float>(half)), -0.5f});
    return revolve(rows, segments, 2.0f);
}

MeshData makeCylinder(int segments) {
    MeshData d;
    // The top row goes first because gridTriangles expects rows to run downward.
    for (float y : {0.5f, -0.5f}) {
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float t = glm::two_pi<float>() * u;
            const glm::vec3 n(std::cos(t), 0, std::sin(t));
            vertex(d, {0.5f * n.x, y, 0.5f * n.z}, n, {u, y + 0.5f});
        }
    }
    gridTriangles(d, 0, 2, segments, false, false);
    cap(d, segments, 0.5f, true);
    cap(d, segments, -0.5f, false);
    return d;
}

MeshData makeCone(int segments) {
    MeshData d;
    // Side normals lean out by the slope: (cos, r/h, sin) for radius 0.5 over height 1.
    for (int row = 0; row < 2; ++row) {
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            // The apex row takes the mid-angle of its segment so each facet shades evenly.
            const float a = glm::two_pi<float>() * (row == 0 ? u + 0.5f / static_cast<float>(segments) : u);
            const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), 0.5f, std::sin(a)));
            const glm::vec3 p = row == 0 ? glm::vec3(0, 0.5f, 0) : glm::vec3(0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a));
            vertex(d, p, n, {u, row == 0 ? 1.0f : 0.0f});
        }
    }
    // The top row is a single point, so each segment gets one triangle instead of two.
    gridTriangles(d, 0, 2, segments, true, false);
    cap(d, segments, -0.5f, false);
    return d;
}

MeshData makeWedge() {
    MeshData d;
    quad(d, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1});    // bottom, facing -y
    quad(d, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0});    // back, facing +z
    // The slope edge is 1.41 long but v still runs from 0 to 1, so a texture is stretched along
    // it.
    quad(d, {0.5f, -0.5f, -0.5f}, {-1, 0, 0}, {0, 1, 1});   // slope, facing up and forward (-z)
    for (float x : {0.5f, -0.5f}) {
        const glm::vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        const std::uint32_t a = vertex(d, {x, -0.5f, -0.5f}, n, {0, 0});
        const std::uint32_t b = vertex(d, {x, -0.5f, 0.5f}, n, {1, 0});
        const std::uint32_t c = vertex(d, {x, 0.5f, 0.5f}, n, {1, 1});
        // The two ends are mirror images, so one needs the opposite vertex order to face outward.
        if (x > 0)
            triangle(d, a, c, b);
        else
            triangle(d, a, b, c);
    }
    return d;
}

// Matching is exact and case-sensitive. A match replaces the whole mesh rather than adding to it;
// an unknown name leaves it untouched.
bool makePrimitive(std::string_view name, MeshData& out) {
    if (name == "box" || name == "cube") out = makeBox();
    else if (name == "plane") out = makePlane();
    else if (name == "sphere") out = makeSphere();
    else if (name == "cylinder") out = makeCylinder();
    else if (name == "cone") out = makeCone();
    else if (name == "capsule") out = makeCapsule();
    else if (name == "wedge" || name == "ramp") out = makeWedge();
    else return false;
    return true;
}

}  // namespace platform
