// Material: a shared surface description (colour, main texture, emissive), and the
// process-wide library of materials by name. Renderers share one Material object,
// so changing it (e.g. the shop swapping a livery texture) re-skins all of them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/render/texture.h"

namespace platform {

class Material {
public:
    explicit Material(std::string name);

    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Null means plain white.
    const TexturePtr& mainTexture() const { return texture_; }
    void setMainTexture(TexturePtr texture) { texture_ = std::move(texture); }
    // By texture-library name; false (texture unchanged) when the name is unknown.
    bool setMainTexture(std::string_view textureName);
    Color emissive() const { return emissive_; }
    void setEmissive(Color c) { emissive_ = c; }
    // Texture repeats per uv unit.
    glm::vec2 tiling() const { return tiling_; }
    void setTiling(glm::vec2 t) { tiling_ = t; }
    // When > 0, uvs follow the object's scale: one texture repeat per this many metres.
    float worldScale() const { return worldScale_; }
    void setWorldScale(float metres) { worldScale_ = metres; }

private:
    std::string name_;
    std::uint64_t id_;
    Color color_{1, 1, 1, 1};
    TexturePtr texture_;
    Color emissive_{0, 0, 0, 1};
    glm::vec2 tiling_{1, 1};
    float worldScale_ = 0.0f;
};

using MaterialPtr = std::shared_ptr<Material>;

// An authored material (scene MaterialSet entries).
struct MaterialDef {
    std::string name;
    Color color{1, 1, 1, 1};
    std::string texture;  // texture-library name; empty: white
    Color emissive{0, 0, 0, 1};
    glm::vec2 tiling{1, 1};
    float worldScale = 0.0f;
    bool shared = false;  // defined once per process: a later definition leaves it as it is
};

class MaterialLibrary {
public:
    static MaterialLibrary& instance();  // the process-wide library

    // The material of that name, or null.
    MaterialPtr get(std::string_view name) const;
    // The material of that name, made white and untextured when missing.
    MaterialPtr getOrCreate(std::string_view name);
    // Creates the material or updates the existing one in place (renderers keep sharing it).
    MaterialPtr define(const MaterialDef& def);
    // The material used when a renderer names none or an unknown one.
    MaterialPtr fallback();

private:
    std::map<std::string, MaterialPtr, std::less<>> materials_;
};

}  // namespace platform
