// MeshRenderer: draws a shared mesh with a shared material at its object's transform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    // ---- authored ----
    std::string meshName = "box";   // "mesh": a primitive or a library mesh
    std::string materialName;       // "material": a material-library name; empty: "default"
    bool castShadows = true;        // "castShadows"
    // Inline mesh data ("positions", "normals", "uvs" as flat float arrays, "indices");
    // when positions are given they replace "mesh".
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<int> indices;

    // The mesh drawn (null: nothing drawn).
    const MeshPtr& mesh() const { return mesh_; }
    void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    // By library name; false (mesh unchanged) when unknown.
    bool setMesh(std::string_view name);

    // The shared material (the library's fallback while the named one does not exist yet).
    const MaterialPtr& material();
    void setMaterial(MaterialPtr material);
    // By library name (made when missing, so it can be defined later).
    void setMaterial(std::string_view name);

    // World bounds of the mesh, recomputed only when the transform moved.
    const Aabb& worldBounds();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    MeshPtr mesh_;
    MaterialPtr material_;
    bool materialPending_ = true;  // look the name up again until it resolves
    std::uint64_t boundsVersion_ = ~0ull;
    const Mesh* boundsMesh_ = nullptr;
    Aabb worldBounds_;
    int slot_ = -1;
};

}  // namespace platform
