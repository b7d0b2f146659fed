// Primitive meshes: counts, unit normals, winding that agrees with the normals, bounds, the wedge.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh.h"
#include "platform/render/mesh_library.h"
#include "platform/render/primitives.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Generates each built-in shape by name and compares it with a table of vertex counts, triangle
// counts and bounds, then checks the geometry: unit normals, winding that agrees with them, and
// faces that point outward. These tests work on raw MeshData, where three consecutive indices make
// a triangle, and build a Mesh only to read its bounds. The remaining tests cover the wedge's
// shape, the faults validate() reports, sharing in MeshLibrary, and the bounds of a rotated box.
struct PrimitiveCase {
    const char* name;
    std::size_t vertices;
    std::size_t triangles;
    glm::vec3 min, max;
};

// sphere 24x16: 17 rings of 25; two polar rows of 24 collapse to one triangle each.
const PrimitiveCase kCases[] = {
    {"box", 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", 4, 2, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    {"sphere", 17 * 25, 24 * 2 * 16 - 2 * 24, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", 2 * 25 + 2 * 26, 24 * 2 + 2 * 24, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cone", 2 * 25 + 26, 24 + 24, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", 18 * 25, 24 * 2 * 17 - 2 * 24, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"wedge", 18, 8, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
};

class PrimitiveMesh : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, CountsAndBounds) {
    const PrimitiveCase& c = GetParam();
    MeshData d;
    // An assertion, because the checks below mean nothing if no shape was made.
    ASSERT_TRUE(makePrimitive(c.name, d));
    EXPECT_EQ(d.validate(), "");
    // A ring of 24 segments has 25 vertices, the last repeating the first position at the seam. A
    // cylinder has two such rings for the side and 26 for each cap, the extra one being its
    // centre: 50 + 52 = 102.
    EXPECT_EQ(d.vertexCount(), c.vertices);
    // Each side segment gives two triangles, less one per segment at each pole: the sphere has 24
    // * 2 * 16 - 48 = 720.
    EXPECT_EQ(d.triangleCount(), c.triangles);
    const Mesh m(c.name, d);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.bounds().min[i], c.min[i], 1e-4f) << c.name << " axis " << i;
        EXPECT_NEAR(m.bounds().max[i], c.max[i], 1e-4f) << c.name << " axis " << i;
    }
}

TEST_P(PrimitiveMesh, NormalsAreUnitAndFacesWindWithThem) {
    MeshData d;
    ASSERT_TRUE(makePrimitive(GetParam().name, d));
    for (const glm::vec3& n : d.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (std::size_t t = 0; t < d.triangleCount(); ++t) {
        // Triangle t uses indices 3t to 3t + 2, so triangle 2 reads entries 6, 7 and 8.
        const glm::vec3 a = d.positions[d.indices[t * 3]], b = d.positions[d.indices[t * 3 + 1]], c = d.positions[d.indices[t * 3 + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. A zero area must stop the test
        // here, since normalising a zero vector below would give NaN.
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t;
        const glm::vec3 avg = d.normals[d.indices[t * 3]] + d.normals[d.indices[t * 3 + 1]] + d.normals[d.indices[t * 3 + 2]];
        // The limit is loose, about 78 degrees, because smooth shapes carry normals of the curved
        // surface, which lean away from the flat face. A triangle wound the wrong way gives a
        // negative value and still fails.
        EXPECT_GT(glm::dot(glm::normalize(face), glm::normalize(avg)), 0.2f) << GetParam().name << " triangle " << t;
    }
}

TEST_P(PrimitiveMesh, ClosedSolidsHaveOutwardNormals) {
    const std::string name = GetParam().name;
    MeshData d;
    ASSERT_TRUE(makePrimitive(name, d));
    // The general check cannot work for a plane: its centre lies in the surface, so the dot
    // product would be 0 for either winding.
    if (name == "plane") {  // no inside: it faces up
        for (std::size_t t = 0; t < d.triangleCount(); ++t) {
            const glm::vec3 a = d.positions[d.indices[t * 3]], b = d.positions[d.indices[t * 3 + 1]], c = d.positions[d.indices[t * 3 + 2]];
            EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
        }
        return;
    }
    // The average of the vertices lies inside these shapes, as they are all convex; repeated
    // vertices shift it but cannot move it outside. A hollow or concave shape added to the table
    // might break that.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : d.positions) centre += p;
    centre /= static_cast<float>(d.positions.size());
    for (std::size_t t = 0; t < d.triangleCount(); ++t) {
        const glm::vec3 a = d.positions[d.indices[t * 3]], b = d.positions[d.indices[t * 3 + 1]], c = d.positions[d.indices[t * 3 + 2]];
        const glm::vec3 mid = (a + b + c) / 3.0f;
        // On top of the box the face vector points up and the middle of the face lies 0.5 above
        // the centre, so the product is positive. Reversed winding would make it negative.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mid - centre), 0.0f) << name << " triangle " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Render, PrimitiveMesh, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testsupport::caseName(info.param.name); });

TEST(RenderMesh, WedgeIsARampRisingTowardsPlusZ) {
    const MeshData d = makeWedge();
    // Every top-height vertex sits on the back edge; every front vertex is on the ground.
    for (const glm::vec3& p : d.positions) {
        // The 0.49 limits pick out vertices at the 0.5 extremes with some room for rounding.
        if (p.y > 0.49f) {
            EXPECT_NEAR(p.z, 0.5f, 1e-5f);
        }
        if (p.z < -0.49f) {
            EXPECT_NEAR(p.y, -0.5f, 1e-5f);
        }
    }
    // The slope faces up and forward at 45 degrees.
    bool slope = false;
    // A surface rising one unit in y for each unit in z has the normal (0, 1, -1) normalised,
    // about (0, 0.707, -0.707). One matching vertex normal is enough.
    for (const glm::vec3& n : d.normals)
        if (glm::length(n - glm::normalize(glm::vec3(0, 1, -1))) < 1e-4f) slope = true;
    EXPECT_TRUE(slope);
}

TEST(RenderMesh, ValidateNamesTheFault) {
    MeshData d = makeBox();
    // Three indices are added so that the list still divides into whole triangles; the sole fault
    // is 999, far beyond the box's 24 vertices.
    d.indices.push_back(999);
    d.indices.push_back(0);
    d.indices.push_back(1);
    EXPECT_NE(d.validate().find("out of range"), std::string::npos);
    MeshData e = makeBox();
    // Leaves 23 normals for 24 positions.
    e.normals.pop_back();
    EXPECT_NE(e.validate().find("normals"), std::string::npos);
    std::string error;
    // A faulty mesh is not registered: add() returns null and puts the mesh's name in the error
    // text.
    EXPECT_EQ(MeshLibrary::instance().add("broken-test-mesh", e, &error), nullptr);
    EXPECT_NE(error.find("broken-test-mesh"), std::string::npos);
}

TEST(RenderMesh, LibrarySharesPrimitivesAndRejectsUnknownNames) {
    // Equal pointers show that the second request returns the same mesh and does not build
    // another.
    EXPECT_EQ(MeshLibrary::instance().get("box"), MeshLibrary::instance().get("box"));
    EXPECT_EQ(MeshLibrary::instance().get("teapot"), nullptr);
}

TEST(RenderMesh, TransformedBoundsHoldTheRotatedBox) {
    const Aabb unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // The rotation applies first and the translation second, so the box turns about its own centre
    // and then moves to x = 10.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(45.0f), {0, 1, 0});
    const Aabb b = unit.transformed(m);
    // A corner at (0.5, 0.5) lies sqrt(0.5), about 0.707, from the axis, and a 45 degree turn
    // points it straight along x. The height is unchanged by a turn about y.
    EXPECT_NEAR(b.max.x - 10.0f, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(b.min.y, -0.5f, 1e-4f);
}

}  // namespace
}  // namespace platform
