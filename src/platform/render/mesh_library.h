// MeshLibrary: shared meshes by name: the primitives, made once, and meshes added from content.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/render/mesh.h"

namespace platform {

class MeshLibrary {
public:
    static MeshLibrary& instance();  // the process-wide library

    // The mesh of that name (primitives are made on first use); null when unknown.
    MeshPtr get(std::string_view name);
    // Adds or replaces a named mesh; returns it, or null with `error` set when the data is malformed.
    MeshPtr add(std::string name, MeshData data, std::string* error = nullptr);

private:
    std::map<std::string, MeshPtr, std::less<>> meshes_;
};

}  // namespace platform
