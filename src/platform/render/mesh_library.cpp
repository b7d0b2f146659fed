// MeshLibrary: primitive cache and named content meshes.
#include "platform/render/mesh_library.h"

#include "platform/render/primitives.h"

namespace platform {

// Hands out shared meshes by name, building a primitive when get first misses the map. get
// searches the map before it tries the primitives, so a mesh added under a primitive's name takes
// its place.
MeshLibrary& MeshLibrary::instance() {
    static MeshLibrary library;
    return library;
}

MeshPtr MeshLibrary::get(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    MeshData d;
    if (!makePrimitive(name, d)) return nullptr;
    auto m = std::make_shared<const Mesh>(std::string(name), std::move(d));
    meshes_.emplace(std::string(name), m);
    return m;
}

MeshPtr MeshLibrary::add(std::string name, MeshData data, std::string* error) {
    if (std::string bad = data.validate(); !bad.empty()) {
        if (error) *error = "mesh '" + name + "': " + bad;
        return nullptr;
    }
    auto m = std::make_shared<const Mesh>(name, std::move(data));
    // Replaces only the map entry; holders of the previous mesh keep it until they look the name
    // up again.
    meshes_[std::move(name)] = m;
    return m;
}

}  // namespace platform
