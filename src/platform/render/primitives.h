// Primitive meshes made in code: the building blocks of the game's art.
// Sizes: every primitive fits the unit box [-0.5, 0.5]^3 centred on the origin,
// except the capsule (radius 0.5, height 2, like a standing figure). The plane
// lies in XZ facing +y; the wedge is a ramp rising towards +z.
#pragma once

#include <string_view>

#include "platform/render/mesh.h"

namespace platform {

// Unit cube: 24 vertices (flat faces), 12 triangles.
MeshData makeBox();
// Unit plane in XZ, normal +y: 4 vertices, 2 triangles.
MeshData makePlane();
// UV sphere of radius 0.5.
MeshData makeSphere(int segments = 24, int rings = 16);
// Cylinder of radius 0.5 and height 1 along y, with caps.
MeshData makeCylinder(int segments = 24);
// Cone with base radius 0.5 at y = -0.5 and apex at y = 0.5.
MeshData makeCone(int segments = 24);
// Capsule of radius 0.5 and total height 2 along y.
MeshData makeCapsule(int segments = 24, int rings = 16);
// Ramp: bottom at y = -0.5, vertical back face at z = +0.5, slope from the front bottom edge up to the back top edge.
MeshData makeWedge();

// A primitive by its content name ("box", "sphere", ...); false when there is no such primitive.
bool makePrimitive(std::string_view name, MeshData& out);

}  // namespace platform
