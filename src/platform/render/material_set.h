// MaterialSet: a scene-level list of material definitions. When its object is
// created each entry is defined in the MaterialLibrary (an existing material of
// the same name is updated in place, so every renderer sharing it follows).
//
//   {"type": "MaterialSet", "materials": [
//       {"name": "road", "texture": "asphalt", "worldScale": 8},
//       {"name": "hero", "color": "#ffffff", "texture": "character0", "emissive": [0, 0, 0]}]}
//
// Keys of an entry: name (required), color, texture (a texture-library name),
// emissive, tiling [u, v], worldScale (metres per texture repeat; 0: mesh uvs), shared
// (true: defined only if the process has no material of that name yet, so a skin set at
// run time outlives scene loads).
#pragma once

#include <vector>

#include "platform/content/field_codec.h"
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace platform {

class MaterialSet : public Component {
public:
    std::vector<MaterialDef> materials;  // "materials"

    void onCreate() override;
};

template <>
struct FieldCodec<MaterialDef> {
    static std::string kind() { return "a material {name, color, texture, emissive, tiling, worldScale}"; }
    static std::string check(const nlohmann::json& v, const RefChecker& refs);
    static void assign(MaterialDef& out, const nlohmann::json& v, const RefResolver& refs);
};

}  // namespace platform
